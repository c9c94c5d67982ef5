// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/profile/profile.h"
#include "tests/profile/profile_fixture.h"

namespace {

// Checks what the profile write calls leave on disk, byte for byte, and what the read calls return
// afterwards. The table-driven tests store a starting file, make one call and compare the whole
// file with the expected text, so a change to a neighbouring line shows up too. The other tests
// cover what the bytes alone do not tell, such as links, owner, mode and inode, and whether a read
// after a write sees the new state. The calls take the bare file name, and PathOf gives the tests
// the path behind it.
constexpr const char* kFile = "write.ini";

// One write to a file holding `before` (nullptr: no file yet) leaves exactly
// `after` on disk.
struct WriteCase {
  const char* label;
  const char* before;
  const char* section;
  // Null with a section given deletes the whole section, under every header that matches it:
  // deleting B from a file with [B] and [b] removes both.
  const char* key;
  const char* value;
  const char* after;
};

// Names match without regard to case, and the file's own spelling and line endings stay. With x=1,
// a comment, a blank line and then [B], a new z=3 for section A lands straight after x=1, so the
// comment stays next to the section it describes. A replace touches the first match only, but a
// delete takes out the duplicates as well.
const WriteCase kWriteCases[] = {
    {"new_file", nullptr, "Rack", "WaveOn", "YES", "[Rack]\nWaveOn=YES\n"},
    {"new_section_at_end", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"new_section_after_missing_final_newline", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"new_section_in_crlf_file", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
    {"new_key_at_end_of_its_section", "[A]\nx=1\n; about B\n\n[B]\ny=2\n", "a", "z", "3",
     "[A]\nx=1\nz=3\n; about B\n\n[B]\ny=2\n"},
    {"new_key_in_empty_section", "[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\n\n[B]\n"},
    {"new_key_in_last_section_without_final_newline", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"new_key_in_crlf_file", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
    {"replace_keeps_spelling_position_and_crlf", "[Rack]\r\n  WaveOn = NO\r\nMidiOn=NO\r\n", "RACK", "waveon", "YES",
     "[Rack]\r\n  WaveOn = YES\r\nMidiOn=NO\r\n"},
    {"replace_quoted_value", "[A]\nk=\"old value\"\nj=1\n", "A", "k", "new", "[A]\nk=new\nj=1\n"},
    {"replace_first_of_duplicates_only", "[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
    {"replace_in_first_duplicate_section", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "9", "[A]\nk=9\n[a]\nk=2\n"},
    {"replace_with_empty_value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
    {"bom_and_comments_kept", "\xEF\xBB\xBF; settings\n[A]\n;note\nk=1\n", "A", "k", "2",
     "\xEF\xBB\xBF; settings\n[A]\n;note\nk=2\n"},
    {"delete_key", "[A]\nx=1\nk=2\ny=3\n", "A", "K", nullptr, "[A]\nx=1\ny=3\n"},
    {"delete_key_with_its_duplicates", "[A]\nk=1\nx=0\nk=2\n", "A", "k", nullptr, "[A]\nx=0\n"},
    {"delete_key_keeps_crlf", "[A]\r\nk=1\r\nx=0\r\n", "A", "k", nullptr, "[A]\r\nx=0\r\n"},
    {"delete_missing_key_changes_nothing", "[A]\nx=1\n", "A", "k", nullptr, "[A]\nx=1\n"},
    {"delete_middle_section", "[A]\nx=1\n\n[B]\ny=2\n\n; about C\n[C]\nz=3\n", "b", nullptr, nullptr,
     "[A]\nx=1\n\n; about C\n[C]\nz=3\n"},
    {"delete_last_section", "[A]\nx=1\n\n[B]\ny=2\n", "B", nullptr, nullptr, "[A]\nx=1\n"},
    {"delete_section_with_duplicates", "[B]\ny=1\n[A]\nx=1\n[b]\ny=2\n", "B", nullptr, nullptr, "[A]\nx=1\n"},
    {"delete_only_section", "[A]\nx=1\n", "A", nullptr, nullptr, ""},
    {"delete_section_in_crlf_file", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", nullptr, nullptr, "[B]\r\ny=2\r\n"},
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.label; }

class ProfileWriteCase : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteCase, LeavesExactlyTheExpectedBytes) {
  const WriteCase& c = GetParam();
  if (c.before != nullptr) Store(kFile, c.before);
  EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, kFile));
  // The fallback text keeps a missing file apart from an empty one: delete_only_section expects an
  // empty file that still exists.
  EXPECT_EQ(Load(kFile).value_or("<no file>"), c.after);
  EXPECT_EQ(Listing(), std::vector<std::string>{kFile}) << "a temporary file was left behind";
}

// The labels become part of the test names, so they have to be unique within the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteCase, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.label); });

using ProfileWrite = ProfileFileTest;

TEST_F(ProfileWrite, CreatesTheConfigDirectoryThatDoesNotExistYet) {
  ASSERT_FALSE(std::filesystem::exists(Dir()));
  EXPECT_TRUE(WritePrivateProfileString("Rack", "MidiOn", "NO", "jov.ini"));
  EXPECT_EQ(Load("jov.ini").value_or(""), "[Rack]\nMidiOn=NO\n");
}

TEST_F(ProfileWrite, WrittenValuesReadBackAtOnce) {
  char buffer[128];
  ASSERT_TRUE(WritePrivateProfileString("Temp", "SB16BaseHex", "0x220", kFile));
  // 0x220 is 2*256 + 2*16 = 544, and the 0x330 below is 3*256 + 3*16 = 816. Each read comes
  // straight after its write, so a value kept in memory from the earlier read would show up as 544
  // in place of 816.
  EXPECT_EQ(GetPrivateProfileInt("Temp", "SB16BaseHex", 0, kFile), 544u);
  ASSERT_TRUE(WritePrivateProfileString("Temp", "SB16BaseHex", "0x330", kFile));
  EXPECT_EQ(GetPrivateProfileInt("Temp", "SB16BaseHex", 0, kFile), 816u);
  ASSERT_TRUE(WritePrivateProfileString("Temp", "SB16BaseHex", nullptr, kFile));
  EXPECT_EQ(GetPrivateProfileString("Temp", "SB16BaseHex", "gone", buffer, sizeof buffer, kFile), 4u);
  EXPECT_STREQ(buffer, "gone");
}

TEST_F(ProfileWrite, DeletingFromAMissingFileCreatesNothing) {
  EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, kFile));
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, kFile));
  EXPECT_FALSE(std::filesystem::exists(PathOf(kFile)));
}

TEST_F(ProfileWrite, UnchangedValueLeavesTheFileAlone) {
  Store(kFile, "[A]\nk=v\n");
  struct stat before {};
  ASSERT_EQ(::stat(PathOf(kFile).c_str(), &before), 0);
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", kFile));
  struct stat after {};
  ASSERT_EQ(::stat(PathOf(kFile).c_str(), &after), 0);
  // Putting a new file in the old one's place would change the inode number, so equal numbers show
  // that the file was not swapped for an identical one.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ProfileWrite, ReplacedFileKeepsItsMode) {
  Store(kFile, "[A]\nk=1\n");
  ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0640), 0);
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", kFile));
  struct stat info {};
  ASSERT_EQ(::stat(PathOf(kFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Takes CAP_CHOWN from the calling thread while it lives, so that root
// writes as a user would who may not give a file away.
class WithoutChown {
 public:
  // Version 3 of the interface spreads the capabilities over two 32-bit words, hence the arrays of
  // two, and pid 0 means the calling thread. CAP_CHOWN is number 0, so word 0 loses bit 0. If
  // either system call fails, dropped_ stays false and Active() tells the caller.
  WithoutChown() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (syscall(SYS_capget, &header, saved_) != 0) return;
    __user_cap_data_struct data[2] = {saved_[0], saved_[1]};
    // Only the effective set loses the bit. It stays in the permitted set, and that is what allows
    // the destructor to raise it again.
    data[CAP_CHOWN / 32].effective &= ~(1u << (CAP_CHOWN % 32));
    dropped_ = syscall(SYS_capset, &header, data) == 0;
  }
  ~WithoutChown() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (dropped_) syscall(SYS_capset, &header, saved_);
  }
  WithoutChown(const WithoutChown&) = delete;
  WithoutChown& operator=(const WithoutChown&) = delete;
  bool Active() const { return dropped_; }

 private:
  bool dropped_ = false;
  __user_cap_data_struct saved_[2] = {};
};

TEST_F(ProfileWrite, AReplacedFileOfAnotherOwnerKeepsItOrGivesItsGroupNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another owner";
  constexpr uid_t kOther = 12345;
  const struct {
    const char* what;
    bool mayChown;
    uid_t owner;
    gid_t group;
    mode_t mode;
  } kCases[] = {
      {"a writer who may gives the file back", true, kOther, kOther, 0660},
      // The writer's own group would otherwise read what only the old group could.
      {"a writer who may not takes the group's rights away", false, 0, 0, 0600},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Store(kFile, "[A]\nk=1\n");
    ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0660), 0);
    ASSERT_EQ(::chown(PathOf(kFile).c_str(), kOther, kOther), 0);
    {
      // Lives only for this block, so the capability is back before a later pass calls chown
      // above. The optional builds it in place, as the class cannot be copied.
      std::optional<WithoutChown> without;
      if (!c.mayChown) {
        without.emplace();
        if (!without->Active()) GTEST_SKIP() << "the capability cannot be dropped here";
      }
      ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", kFile));
    }
    struct stat info {};
    ASSERT_EQ(::stat(PathOf(kFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(Load(kFile).value_or(""), "[A]\nk=2\n");
  }
}

TEST_F(ProfileWrite, SymbolicLinkStaysAndItsTargetChanges) {
  Store("real.ini", "[A]\nk=1\n");
  std::filesystem::create_symlink("real.ini", PathOf(kFile));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", kFile));
  // is_symlink looks at the link itself. A rename onto the link's path would have put a regular
  // file there and left real.ini with k=1.
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf(kFile)));
  EXPECT_EQ(Load("real.ini").value_or(""), "[A]\nk=2\n");
}

TEST_F(ProfileWrite, DanglingLinkIsWrittenWhereItPoints) {
  std::filesystem::create_directories(Dir() + "/elsewhere");
  std::filesystem::create_symlink("elsewhere/real.ini", PathOf(kFile));
  ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", kFile));
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf(kFile)));
  EXPECT_EQ(Load("elsewhere/real.ini").value_or(""), "[A]\nk=1\n");
  char value[8];
  GetPrivateProfileString("A", "k", "", value, sizeof value, kFile);
  EXPECT_STREQ(value, "1");
}

// Another user's link in a sticky shared folder (as /tmp is) is not followed:
// a settings file named there would otherwise replace whatever it points to.
TEST_F(ProfileWrite, AnotherUsersLinkInAStickySharedFolderIsRefused) {
  Store("notes.txt", "mine\n");
  const std::string shared = Dir() + "/shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  // The umask cuts the mode given to mkdir but not the one given to chmod, so the sticky bit and
  // write access for all are set in this second step.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string link = shared + "/list.ini";
  std::filesystem::create_symlink(PathOf("notes.txt"), link);
  // lchown changes the owner of the link and leaves notes.txt alone, which chown would have
  // reached through the link.
  if (::lchown(link.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "links cannot be given away here";
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", link.c_str()));
  EXPECT_EQ(Load("notes.txt").value_or(""), "mine\n");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // The user's own link there is followed as before.
  ASSERT_EQ(::lchown(link.c_str(), ::geteuid(), ::getegid()), 0);
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "1", link.c_str()));
  EXPECT_EQ(Load("notes.txt").value_or(""), "mine\n\n[A]\nk=1\n");
}

// Each refused write leaves the file as it was and returns false.
struct RefusedCase {
  const char* label;
  const char* section;
  const char* key;
  const char* value;
};

// Apart from the null section, each of these would not read back as it was passed in. A value with
// a line feed would break into two lines, and key k=j with value v would give k=j=v, which is also
// what key k with value j=v gives.
const RefusedCase kRefusedCases[] = {
    {"value_with_lf", "A", "k", "one\ntwo"}, {"value_with_cr", "A", "k", "one\rtwo"},
    {"key_with_lf", "A", "k\nj", "v"},       {"key_with_equals", "A", "k=j", "v"},
    {"empty_key", "A", "  ", "v"},           {"key_like_a_comment", "A", ";k", "v"},
    {"key_like_a_section", "A", "[k", "v"},  {"section_with_bracket", "A]x", "k", "v"},
    {"section_with_lf", "A\n[B", "k", "v"},  {"null_section", nullptr, "k", "v"},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class ProfileRefusedWrite : public ProfileFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ProfileRefusedWrite, ChangesNothing) {
  const RefusedCase& c = GetParam();
  const std::string before = "[A]\nk=old\n";
  Store(kFile, before);
  EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, kFile));
  EXPECT_EQ(Load(kFile).value_or(""), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRefusedWrite, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One section write to a file holding `before` leaves exactly `after`.
struct SectionCase {
  const char* label;
  const char* before;
  const char* section;
  std::string pairs;  // NUL-separated, as the call takes them
  const char* after;
};

// "key=value" entries each ended by a NUL; c_str() adds the list's last one.
std::string Pairs(std::initializer_list<const char*> entries) {
  std::string pairs;
  for (const char* entry : entries) {
    pairs += entry;
    // The entries a=1 and b=2 become eight bytes, three characters and a NUL each, and c_str()
    // puts a ninth behind them. That double NUL marks the end of the list.
    pairs += '\0';
  }
  return pairs;
}

// Has to stand above kSectionCases, which copies it: within one source file such objects are built
// in the order they are written.
const std::string kTwoItems = Pairs({"TotalListItems=2", "0=/m/a.wav", "1=/m/b.wav"});

// A section write replaces everything under the header, comments among the entries included, so
// ;old and 4=/gone.wav go. The header keeps the file's spelling [party], and the blank line and
// comment in front of [B] stay with the next section. An empty list leaves the bare header,
// whereas a null one deletes the section.
const SectionCase kSectionCases[] = {
    {"new_file", nullptr, "Party", kTwoItems, "[Party]\nTotalListItems=2\n0=/m/a.wav\n1=/m/b.wav\n"},
    {"appended_after_other_sections", "[A]\nx=1\n", "Party", kTwoItems,
     "[A]\nx=1\n\n[Party]\nTotalListItems=2\n0=/m/a.wav\n1=/m/b.wav\n"},
    {"replaced_in_place_keeping_neighbours_and_the_next_sections_comment",
     "[A]\nx=1\n[party]\nTotalListItems=5\n;old\n4=/gone.wav\n\n; B follows\n[B]\ny=2\n", "PARTY", kTwoItems,
     "[A]\nx=1\n[party]\nTotalListItems=2\n0=/m/a.wav\n1=/m/b.wav\n\n; B follows\n[B]\ny=2\n"},
    {"crlf_file_stays_crlf", "[Party]\r\n0=/x.wav\r\n\r\n[B]\r\ny=2\r\n", "Party", kTwoItems,
     "[Party]\r\nTotalListItems=2\r\n0=/m/a.wav\r\n1=/m/b.wav\r\n\r\n[B]\r\ny=2\r\n"},
    {"last_section_without_final_newline", "[Party]\n0=/x.wav", "Party", kTwoItems,
     "[Party]\nTotalListItems=2\n0=/m/a.wav\n1=/m/b.wav\n"},
    {"no_entries_leaves_the_header", "[Party]\n0=/x.wav\n", "Party", Pairs({}), "[Party]\n"},
    {"value_with_equals_signs", nullptr, "S", Pairs({"k=a=b"}), "[S]\nk=a=b\n"},
};

void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.label; }

class ProfileSectionWrite : public ProfileFileTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ProfileSectionWrite, LeavesExactlyTheExpectedBytes) {
  const SectionCase& c = GetParam();
  if (c.before != nullptr) Store(kFile, c.before);
  EXPECT_TRUE(WritePrivateProfileSection(c.section, c.pairs.c_str(), kFile));
  EXPECT_EQ(Load(kFile).value_or("<no file>"), c.after);
  EXPECT_EQ(Listing(), std::vector<std::string>{kFile}) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileSectionWrite, ::testing::ValuesIn(kSectionCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileWrite, SectionWriteRefusesWhatWouldReadBackOtherwiseAndDeletesOnNull) {
  const std::string before = "[A]\nk=old\n\n[B]\nj=1\n";
  Store(kFile, before);
  // In the second list j=1 is valid and the k entry after it is not. The file must still be
  // unchanged at the end, so a list is refused as a whole and not written up to the bad entry.
  for (const std::string& pairs :
       {Pairs({"no equals"}), Pairs({"j=1", "k=one\ntwo"}), Pairs({"=v"}), Pairs({";k=v"})}) {
    EXPECT_FALSE(WritePrivateProfileSection("A", pairs.c_str(), kFile)) << pairs;
  }
  EXPECT_FALSE(WritePrivateProfileSection("A]x", Pairs({"k=v"}).c_str(), kFile));
  EXPECT_FALSE(WritePrivateProfileSection(nullptr, Pairs({"k=v"}).c_str(), kFile));
  EXPECT_EQ(Load(kFile).value_or(""), before);
  EXPECT_TRUE(WritePrivateProfileSection("a", nullptr, kFile));
  EXPECT_EQ(Load(kFile).value_or(""), "[B]\nj=1\n");
}

TEST_F(ProfileWrite, DeleteFileRemovesItAndAcceptsAMissingOne) {
  Store(kFile, "[A]\nk=1\n");
  char buffer[8];
  // Reads the file once before the delete, so that the read after it would show a copy still held
  // in memory.
  GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, kFile);
  EXPECT_TRUE(DeleteProfileFile(kFile));
  EXPECT_FALSE(std::filesystem::exists(PathOf(kFile)));
  GetPrivateProfileString("A", "k", "none", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "none") << "a deleted file still read from memory";
  EXPECT_TRUE(DeleteProfileFile(kFile));
  EXPECT_FALSE(DeleteProfileFile(nullptr));
}

TEST_F(ProfileWrite, MoveReplacesTheFileAtOnceKeepingItsModeAndLink) {
  Store("real.ini", "[Old]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(PathOf("real.ini").c_str(), 0600), 0);
  std::filesystem::create_symlink("real.ini", PathOf(kFile));
  char value[8];
  GetPrivateProfileString("Old", "k", "", value, sizeof value, kFile);  // now in the cache
  Store("built.ini", "[New]\r\nk=2\r\n");
  ASSERT_TRUE(MoveProfileFile("built.ini", kFile));
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf(kFile)));
  EXPECT_EQ(Load("real.ini").value_or(""), "[New]\r\nk=2\r\n");
  EXPECT_FALSE(std::filesystem::exists(PathOf("built.ini")));
  struct stat info {};
  ASSERT_EQ(::stat(PathOf("real.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(GetPrivateProfileString("New", "k", "", value, sizeof value, kFile), 1u);
  EXPECT_EQ(GetPrivateProfileString("Old", "k", "gone", value, sizeof value, kFile), 4u);

  // Nothing built: no file afterwards, as after a delete.
  ASSERT_TRUE(MoveProfileFile("never-built.ini", kFile));
  // exists() on the path alone would follow the link and report a dangling one as absent.
  // symlink_status looks at the link itself, so this fails if the link is left.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(PathOf(kFile))));
  EXPECT_EQ(GetPrivateProfileString("New", "k", "gone", value, sizeof value, kFile), 4u);
}

TEST_F(ProfileWrite, MoveRefusesAReadOnlyFileAndKeepsBoth) {
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  Store(kFile, "[Old]\nk=1\n");
  Store("built.ini", "[New]\nk=2\n");
  // rename() asks for write access to the folder, not to the file it replaces, so a bare rename
  // would go through here. The refusal has to come from the file's own mode.
  ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0444), 0);
  EXPECT_FALSE(MoveProfileFile("built.ini", kFile));
  EXPECT_EQ(Load(kFile).value_or(""), "[Old]\nk=1\n");
  EXPECT_EQ(Load("built.ini").value_or(""), "[New]\nk=2\n");
}

TEST_F(ProfileWrite, DeleteFileFailsOnADirectory) {
  // An empty directory is the hard case, since remove() would delete it.
  std::filesystem::create_directories(PathOf(kFile));
  EXPECT_FALSE(DeleteProfileFile(kFile));
}

// Every write changes one key in a file that holds the other threads' keys as well. If two writers
// started from the same contents, the later one would wipe out the key of the earlier, and fewer
// than 4 * 25 = 100 keys would be left.
TEST_F(ProfileWrite, ConcurrentWritersLoseNoKey) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
        WritePrivateProfileString("S", key.c_str(), std::to_string(k).c_str(), kFile);
        GetPrivateProfileInt("S", key.c_str(), -1, kFile);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "k" + std::to_string(t) + "_" + std::to_string(k);
      // The default -1 comes back as a large unsigned number that no k from 0 to 24 equals. A
      // default of 0 would hide a lost key whose value is 0.
      EXPECT_EQ(GetPrivateProfileInt("S", key.c_str(), -1, kFile), static_cast<unsigned>(k)) << key;
    }
  }
}

}  // namespace
