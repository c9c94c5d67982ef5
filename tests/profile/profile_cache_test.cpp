// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/profile/profile.h"
#include "platform/profile/profile_cache.h"
#include "tests/profile/profile_fixture.h"

namespace {

// Entries trusted as soon as they are read, so the identity checks alone decide.
constexpr std::int64_t kTrustAtOnce = -1'000'000'000;

class ProfileCacheTest : public ProfileFileTest {
 protected:
  std::string ValueOf(const std::shared_ptr<const ProfileText>& text) {
    if (!text) return "<none>";
    const std::string* value = FindProfileValue(*text, "A", "k");
    return value ? *value : "<absent>";
  }

  void SetModified(const std::string& path, const timespec& when) {
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
};

TEST_F(ProfileCacheTest, UnchangedFileIsServedFromMemory) {
  Store("c.ini", "[A]\nk=1\n");
  ProfileCache cache(kTrustAtOnce);
  const auto first = cache.Get(PathOf("c.ini"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get(PathOf("c.ini")), first);
}

TEST_F(ProfileCacheTest, SameSizeRewriteInPlaceIsSeen) {
  Store("c.ini", "[A]\nk=1\n");
  ProfileCache cache(kTrustAtOnce);
  EXPECT_EQ(ValueOf(cache.Get(PathOf("c.ini"))), "1");
  struct stat info {};
  ASSERT_EQ(::stat(PathOf("c.ini").c_str(), &info), 0);
  Store("c.ini", "[A]\nk=2\n");
  timespec later = info.st_mtim;
  later.tv_sec += 5;
  SetModified(PathOf("c.ini"), later);
  EXPECT_EQ(ValueOf(cache.Get(PathOf("c.ini"))), "2");
}

TEST_F(ProfileCacheTest, ReplacementWithTheSameSizeAndTimeIsSeen) {
  Store("c.ini", "[A]\nk=1\n");
  ProfileCache cache(kTrustAtOnce);
  EXPECT_EQ(ValueOf(cache.Get(PathOf("c.ini"))), "1");
  struct stat info {};
  ASSERT_EQ(::stat(PathOf("c.ini").c_str(), &info), 0);
  Store("new.ini", "[A]\nk=2\n");
  SetModified(PathOf("new.ini"), info.st_mtim);
  ASSERT_EQ(std::rename(PathOf("new.ini").c_str(), PathOf("c.ini").c_str()), 0);
  EXPECT_EQ(ValueOf(cache.Get(PathOf("c.ini"))), "2");
}

TEST_F(ProfileCacheTest, RemovedFileIsNoLongerServed) {
  Store("c.ini", "[A]\nk=1\n");
  ProfileCache cache(kTrustAtOnce);
  ASSERT_NE(cache.Get(PathOf("c.ini")), nullptr);
  ASSERT_EQ(std::remove(PathOf("c.ini").c_str()), 0);
  EXPECT_EQ(cache.Get(PathOf("c.ini")), nullptr);
}

TEST_F(ProfileCacheTest, FileChangedJustNowIsReadAgainAtEveryUse) {
  // Where time stamps tick coarsely, a second change in the same tick keeps
  // size and times; only reading a fresh file again catches it.
  Store("c.ini", "[A]\nk=1\n");
  ProfileCache cache;
  const auto first = cache.Get(PathOf("c.ini"));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(cache.Get(PathOf("c.ini")), first);
}

TEST_F(ProfileCacheTest, FileDatedInTheFutureIsServedFromMemoryOnceItsChangeHasSettled) {
  Store("c.ini", "[A]\nk=1\n");
  timespec later{};
  ::clock_gettime(CLOCK_REALTIME, &later);
  later.tv_sec += 24 * 3600;
  SetModified(PathOf("c.ini"), later);
  // Its status changed just now (the new date): settled after one second here.
  ProfileCache cache(1'000'000'000);
  ::usleep(1'100'000);
  const auto first = cache.Get(PathOf("c.ini"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get(PathOf("c.ini")), first);
  // And a change to it is still seen: it gets a stamp of its own time.
  Store("c.ini", "[A]\nk=2\n");
  EXPECT_EQ(ValueOf(cache.Get(PathOf("c.ini"))), "2");
}

TEST_F(ProfileCacheTest, ChangeByAnotherWriterRightAfterAReadIsSeen) {
  // Both versions have the same size and, on a coarse clock, the same time
  // stamps: only a cache that distrusts fresh files gets this right.
  char buffer[16];
  for (const char* value : {"aaa", "bbb", "ccc"}) {
    Store("jov.ini", std::string("[A]\nk=") + value + "\n");
    GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, "jov.ini");
    EXPECT_STREQ(buffer, value);
  }
}

}  // namespace
