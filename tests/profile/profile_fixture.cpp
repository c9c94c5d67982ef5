// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/profile/profile_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <sys/inotify.h>
#include <unistd.h>

#include "platform/core/config_dir.h"

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME at a new temporary root, so that ConfigDirectory and the file helpers
// built on it resolve there; SetUp therefore has to run before any of them. TearDown removes the
// tree and the variable. ReplacementCounter works on its own through inotify: the kernel queues
// renames, Drain moves their names into seen_, and Take counts and removes those that belong to
// one file.
void ProfileFileTest::SetUp() {
  char pattern[] = "/tmp/jov-profile-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  root_ = pattern;
  ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

void ProfileFileTest::TearDown() {
  std::error_code ec;
  // A test may leave read-only or unreadable entries behind.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  // The body widens a directory's permissions before the increment descends into it, so folders a
  // test had closed can still be walked. Links are changed themselves, not followed.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
  }
  fs::remove_all(root_, ec);
  ::unsetenv("XDG_CONFIG_HOME");
}

std::string ProfileFileTest::Dir() const { return ConfigDirectory(); }

std::string ProfileFileTest::PathOf(const std::string& name) const { return Dir() + "/" + name; }

void ProfileFileTest::Store(const std::string& name, const std::string& bytes) const {
  fs::create_directories(Dir());
  // Truncating rewrites an existing file in place, so it stays the same file and no rename takes
  // place.
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

std::optional<std::string> ProfileFileTest::Load(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ProfileFileTest::Listing() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing directory gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(Dir(), ec)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

ReplacementCounter::ReplacementCounter(const std::string& folder) {
  // Non-blocking, so that Drain stops at an empty queue instead of waiting for the next event.
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(watch_, 0);
  EXPECT_GE(::inotify_add_watch(watch_, folder.c_str(), IN_MOVED_FROM), 0) << folder;
}

ReplacementCounter::~ReplacementCounter() {
  if (watch_ >= 0) ::close(watch_);
}

void ReplacementCounter::Drain() {
  alignas(inotify_event) char buffer[64 * 1024];
  for (ssize_t n; (n = ::read(watch_, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0) seen_.emplace_back(event->name);
      // Events vary in length: a fixed header, then len bytes of NUL-padded name.
      at += sizeof(inotify_event) + event->len;
    }
  }
}

int ReplacementCounter::Take(const std::string& name) {
  Drain();
  const std::string temporary = "." + name + ".";
  // A search limited to position 0 is a prefix test: for "batch.ini" it accepts names beginning
  // ".batch.ini.".
  const auto isTemporary = [&](const std::string& seen) { return seen.rfind(temporary, 0) == 0; };
  const auto count = std::count_if(seen_.begin(), seen_.end(), isTemporary);
  // Counted names are removed, so the next call starts from zero, while those of other files wait
  // for their own call.
  std::erase_if(seen_, isTemporary);
  return static_cast<int>(count);
}
