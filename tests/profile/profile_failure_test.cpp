// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/profile/profile.h"
#include "tests/profile/profile_fixture.h"

namespace {

// Puts obstacles in the way of WritePrivateProfileString and checks that it returns false without
// damaging what is stored. ProfileWriteFailure begins with a known file; its tests change a mode,
// a limit, the size or the kind of the target, and ExpectNothingLost then compares the bytes and
// the directory listing. ProfileUnwritableConfig begins without a file and covers directories that
// cannot be made. One test also installs a failure handler and checks which failures reach it.
constexpr const char* kFile = "jov.ini";
// CRLF endings and a comment line are included so that a rewrite which normalised the text would
// show up as a difference.
const std::string kStored = "[Rack]\r\nWaveOn=NO\r\n; keep me\r\n[Temp]\r\nSB16BaseHex=0x220\r\n";

class ProfileWriteFailure : public ProfileFileTest {
 protected:
  void SetUp() override {
    // The base must run first, because Store writes to the directory its environment variable
    // selects.
    ProfileFileTest::SetUp();
    Store(kFile, kStored);
  }

  // The stored file is as it was, and nothing else appeared beside it.
  void ExpectNothingLost() {
    // Modes come back before the comparison: a file left at 0200 by a test could not be loaded at
    // all.
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0644), 0);
    EXPECT_EQ(Load(kFile).value_or("<unreadable>"), kStored);
    EXPECT_EQ(Listing(), std::vector<std::string>{kFile});
  }
};

TEST_F(ProfileWriteFailure, ReadOnlyDirectoryKeepsTheOriginalAndLeavesNoTemporary) {
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  // With 0555 the file can still be read, but no entry can be created or renamed in the directory,
  // so the new text has nowhere to go.
  ASSERT_EQ(::chmod(Dir().c_str(), 0555), 0);
  EXPECT_FALSE(WritePrivateProfileString("Rack", "WaveOn", "YES", kFile));
  // Removing a section also rewrites the file, so it must fail in the same way.
  EXPECT_FALSE(WritePrivateProfileString("Rack", nullptr, nullptr, kFile));
  ExpectNothingLost();
}

TEST_F(ProfileWriteFailure, WriteCutShortRemovesTheTemporaryAndKeepsTheOriginal) {
  // A file-size limit below the new text makes writing the temporary fail
  // part way, as a full disk would.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // Only the soft limit is lowered, so it can be raised again. The stored text fits well within
  // 1024 bytes and the 8192-byte value does not. With SIGXFSZ ignored, the oversized write returns
  // an error instead of ending the process.
  limited.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is kept and checked only after the limit and signal handler are back, so the checks
  // themselves do not run under the limit.
  const bool written = WritePrivateProfileString("Rack", "Big", std::string(8192, 'x').c_str(), kFile);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  ExpectNothingLost();
}

TEST_F(ProfileWriteFailure, UnreadableFileIsNotReplacedByAFreshOne) {
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  // Write permission alone remains. If the writer took an unreadable file for a missing one, it
  // would store just the new key and lose the other lines.
  ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0200), 0);
  EXPECT_FALSE(WritePrivateProfileString("Rack", "MidiOn", "YES", kFile));
  ExpectNothingLost();
}

TEST_F(ProfileWriteFailure, ReadOnlyFileIsNotReplaced) {
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  // Renaming over a file needs permission on the directory, not on the file, so the file's own
  // mode has to be respected separately.
  ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0444), 0);
  EXPECT_FALSE(WritePrivateProfileString("Rack", "WaveOn", "YES", kFile));
  ExpectNothingLost();
}

TEST_F(ProfileWriteFailure, TooLargeFileIsNotRewritten) {
  // The filler adds 16 MiB after the stored text, which leaves WaveOn near the start where the
  // read below can reach it.
  const std::string big = kStored + "; " + std::string(16u << 20, 'z') + "\r\n";
  Store(kFile, big);
  EXPECT_FALSE(WritePrivateProfileString("Rack", "WaveOn", "YES", kFile));
  // Comparing sizes is enough to notice the change, since turning NO into YES would add one byte.
  EXPECT_EQ(std::filesystem::file_size(PathOf(kFile)), big.size());
  char buffer[16];
  GetPrivateProfileString("Rack", "WaveOn", "", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "NO") << "the start of a large file should still read";
}

TEST_F(ProfileWriteFailure, DirectoryInPlaceOfTheFileFails) {
  std::filesystem::create_directories(PathOf("sub"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "sub"));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("sub")));
}

// What the handler of failed writes heard, for the test that installs it.
std::vector<std::string> toldFailures;

// The handler receives no context argument, so it records into a variable at namespace scope.
void RecordFailure(const char* path, const char* why) { toldFailures.push_back(std::string(path) + " | " + why); }

TEST_F(ProfileWriteFailure, AFailedWriteIsToldWithItsFileAndWhy) {
  toldFailures.clear();
  SetProfileWriteFailureHandler(RecordFailure);
  std::filesystem::create_directories(PathOf("sub"));
  // The link names itself as its target, so following it never arrives at a file.
  std::filesystem::create_symlink("loop.ini", PathOf("loop.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "sub"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "loop.ini"));
  // A name or value the file format cannot hold is the caller's fault, not the file's.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "two\nlines", kFile));
  EXPECT_TRUE(WritePrivateProfileString("Rack", "WaveOn", "YES", kFile));
  SetProfileWriteFailureHandler(nullptr);
  // Four writes give two reports: the refused value and the successful write add none. This must
  // stop the test on failure, because the elements are indexed next.
  ASSERT_EQ(toldFailures.size(), 2u);
  EXPECT_EQ(toldFailures[0], PathOf("sub") + " | " + PathOf("sub") + " is not a regular file");
  EXPECT_NE(toldFailures[1].find("circle"), std::string::npos) << toldFailures[1];
}

using ProfileUnwritableConfig = ProfileFileTest;

TEST_F(ProfileUnwritableConfig, ConfigHomeThatIsAFileMakesWritesFail) {
  // XDG_CONFIG_HOME names a plain file, so the directory can never be made.
  const std::string home = root_ + "/plain";
  { std::ofstream(home) << "not a directory"; }
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  EXPECT_FALSE(WritePrivateProfileString("Rack", "WaveOn", "YES", kFile));
  char buffer[8];
  // A read under the same broken setting falls back to the default.
  GetPrivateProfileString("Rack", "WaveOn", "dflt", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "dflt");
  std::ifstream in(home);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "not a directory");
}

TEST_F(ProfileUnwritableConfig, ParentThatCannotHoldTheDirectoryMakesWritesFail) {
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  // The configuration directory lies below this root and has not been made yet, so the write would
  // have to create it here.
  ASSERT_EQ(::chmod(root_.c_str(), 0555), 0);
  EXPECT_FALSE(WritePrivateProfileString("Rack", "WaveOn", "YES", kFile));
  EXPECT_FALSE(std::filesystem::exists(Dir()));
}

TEST_F(ProfileUnwritableConfig, PathInAMissingDirectoryOutsideTheConfigFails) {
  const std::string path = root_ + "/elsewhere/x.ini";
  // A path given in full is used as it stands, and its missing parent is not created.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/elsewhere"));
}

}  // namespace
