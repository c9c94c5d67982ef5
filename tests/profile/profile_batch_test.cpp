// SPDX-License-Identifier: GPL-3.0-or-later
// A batch leaves the file exactly as the same writes made one by one would,
// in one replacement; a refused change or a file that cannot take the batch
// changes nothing. A snapshot answers as the reads would, from one parse.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "platform/profile/profile_batch.h"
#include "platform/profile/profile_snapshot.h"
#include "tests/profile/profile_fixture.h"

namespace {

// Applies the same changes through a ProfileBatch on one file and through single calls on another,
// then compares the two files byte for byte. Change is the common form of a change, and Add and
// WriteOne translate it for the two interfaces. A batch is filled first and takes effect at
// Commit, so the tests queue changes, commit once and then look at the disk. The remaining tests
// pin down what the comparison cannot show: the number of renames, refusals, StartEmpty, and a
// snapshot that outlives a later write.
constexpr const char* kFile = "batch.ini";
constexpr const char* kOneByOne = "single.ini";

// The same change as a single write and as a batch's.
struct Change {
  const char* section;
  const char* key;    // nullptr with value nullptr: the section goes
  const char* value;  // nullptr: the key goes
  ProfileBatch::Entries entries = {};
  // When set, only section and entries count; key and value are ignored by both WriteOne and Add.
  bool wholeSection = false;
};

void WriteOne(const Change& c, const char* file) {
  if (!c.wholeSection) {
    WritePrivateProfileString(c.section, c.key, c.value, file);
    return;
  }
  std::string pairs;
  // Each pair ends in its own NUL and c_str() supplies one more, so {"a", "1"} goes out as "a=1",
  // NUL, NUL, the doubly ended list the section call is given.
  for (const auto& [key, value] : c.entries) pairs += key + "=" + value + '\0';
  WritePrivateProfileSection(c.section, pairs.c_str(), file);
}

void Add(ProfileBatch& batch, const Change& c) {
  if (c.wholeSection) {
    batch.WriteSection(c.section, c.entries);
  } else {
    batch.WriteString(c.section, c.key, c.value);
  }
}

struct BatchCase {
  const char* label;
  const char* before;  // nullptr: no file yet
  std::vector<Change> changes;
};

// Order within a case matters. In the sections case "New" is written whole and later gains key
// "0", so the batch must apply that key to its own pending section and not to what is on disk.
const BatchCase kBatchCases[] = {
    {"keys_of_one_section_on_a_new_file",
     nullptr,
     {{"Rack", "CDAudioOn", "YES"}, {"Rack", "WaveOn", "NO"}, {"Rack", "MidiOn", "YES"}}},
    {"crlf_file_keys_replaced_and_added",
     "[OEM Option]\r\nOEMLOGO=X\r\n\r\n[Rack]\r\nWaveOn=YES\r\n",
     {{"rack", "WAVEON", "NO"}, {"Rack", "SampRate", "1012"}, {"Rack", "UserRate", "32000"}}},
    {"sections_appended_replaced_and_deleted",
     "[A]\nx=1\n[Party]\n0=/old.wav\n; keep\n[B]\ny=2\n",
     {{"Party", nullptr, nullptr, {{"TotalListItems", "1"}, {"0", "/m/a.wav"}}, true},
      {"New", nullptr, nullptr, {{"TotalListItems", "0"}}, true},
      {"B", nullptr, nullptr},
      {"A", "x", nullptr},
      {"A", "z", "3"},
      {"New", "0", "/m/b.wav"}}},
    {"a_section_written_twice_ends_as_the_second",
     "[S]\nk=1\n",
     {{"S", nullptr, nullptr, {{"a", "1"}}, true}, {"S", nullptr, nullptr, {{"b", "2"}, {"c", "3"}}, true}}},
    {"nothing_changes", "[S]\nk=1\n", {{"S", "k", "1"}}},
};

// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// case.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.label; }

class ProfileBatchCase : public ProfileFileTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(ProfileBatchCase, LeavesWhatTheWritesOneByOneLeave) {
  const BatchCase& c = GetParam();
  if (c.before != nullptr) {
    Store(kFile, c.before);
    Store(kOneByOne, c.before);
  }
  ProfileBatch batch(kFile);
  for (const Change& change : c.changes) {
    // Both sides get the changes in the same order, but on separate files, so the single writes
    // never touch what the batch will commit over.
    Add(batch, change);
    WriteOne(change, kOneByOne);
  }
  EXPECT_TRUE(batch.Commit());
  // The marker keeps a missing file distinct from an empty one in the comparison.
  EXPECT_EQ(Load(kFile).value_or("<no file>"), Load(kOneByOne).value_or("<no file>"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileBatchCase, ::testing::ValuesIn(kBatchCases),
                         [](const auto& info) { return std::string(info.param.label); });

class ProfileBatchTest : public ProfileFileTest {};

TEST_F(ProfileBatchTest, ManySectionsAreOneReplacementOfTheFile) {
  Store(kFile, "[Old]\nk=1\n");
  ProfileBatch batch(kFile);
  batch.StartEmpty();
  for (int i = 0; i < 200; ++i) {
    batch.WriteSection(("List " + std::to_string(i)).c_str(), {{"TotalListItems", "1"}, {"0", "/m/a.wav"}});
  }
  // Made after Store and before Commit, so the watch covers only what the commit does.
  ReplacementCounter replaced(Dir());
  EXPECT_TRUE(batch.Commit());
  // 200 queued sections still cost a single rename.
  EXPECT_EQ(replaced.Take(kFile), 1);
  const std::string stored = Load(kFile).value_or("");
  EXPECT_EQ(stored.find("[Old]"), std::string::npos) << "started empty";
  EXPECT_NE(stored.find("[List 199]\nTotalListItems=1\n0=/m/a.wav\n"), std::string::npos);
  // No temporary may remain beside the file.
  EXPECT_EQ(Listing(), std::vector<std::string>{kFile});
}

TEST_F(ProfileBatchTest, ARefusedChangeOrAFileThatCannotTakeItChangesNothing) {
  static int told = 0;
  // The handler is a lambda without captures, so the count is static and outlives a run; a
  // repeated run must start again from zero.
  told = 0;
  SetProfileWriteFailureHandler([](const char*, const char*) { ++told; });
  Store(kFile, "[S]\nk=1\n");
  // These put a line break in a key, a line break in a value, a closing bracket in a section name
  // and an equals sign in a key of a whole section.
  for (const Change& refused : {Change{"S", "a\nb", "1"}, Change{"S", "k", "two\nlines"}, Change{"S]", "k", "1"},
                                Change{"S", nullptr, nullptr, {{"=k", "1"}}, true}}) {
    ProfileBatch batch(kFile);
    // A valid change goes in first: the stored k must still be 1 afterwards, which shows that one
    // refusal drops the whole batch.
    batch.WriteString("S", "k", "2");
    Add(batch, refused);
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(Load(kFile).value_or(""), "[S]\nk=1\n");
  EXPECT_EQ(told, 0) << "a refusal is the caller's, not the file's";

  // A folder where the file should be.
  std::filesystem::create_directories(PathOf("folder.ini"));
  ProfileBatch batch("folder.ini");
  batch.WriteString("S", "k", "2");
  batch.WriteString("S", "j", "3");
  EXPECT_FALSE(batch.Commit());
  // Two changes were queued but the failure is told once, for the commit as a whole.
  EXPECT_EQ(told, 1);
  SetProfileWriteFailureHandler(nullptr);
}

TEST_F(ProfileBatchTest, StartingEmptyKeepsTheFilesMode) {
  // The byte order mark and CRLF endings belong to the old text, and the expected result has
  // neither once the batch starts empty.
  Store(kFile, "\xEF\xBB\xBF[Old]\r\nk=1\r\n");
  ASSERT_EQ(::chmod(PathOf(kFile).c_str(), 0640), 0);
  ProfileBatch batch(kFile);
  batch.WriteString("Gone", "k", "1");
  // StartEmpty also drops changes queued before it, so [Gone] must not appear in the result; only
  // the later [New] does.
  batch.StartEmpty();
  batch.WriteString("New", "k", "2");
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(Load(kFile).value_or(""), "[New]\nk=2\n");
  struct stat info {};
  ASSERT_EQ(::stat(PathOf(kFile).c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileBatchTest, ASnapshotReadsAsTheCallsDoAndKeepsWhatItRead) {
  const std::string longValue(100000, 'v');
  // The second header differs only in letter case, so it repeats the first section: its k is not
  // read and its name is not listed.
  Store(kFile, "[S]\nk = \"quoted\" \nlong=" + longValue + "\n[s]\nk=later\n[T]\n");
  const ProfileSnapshot snapshot(kFile);
  EXPECT_EQ(snapshot.Value("s", "K"), "quoted");
  EXPECT_EQ(snapshot.Value("S", "long"), longValue);
  EXPECT_EQ(snapshot.Value("S", "missing"), std::nullopt);
  EXPECT_EQ(snapshot.Value("Missing", "k"), std::nullopt);
  EXPECT_EQ(snapshot.KeyNames("S"), (std::vector<std::string>{"k", "long"}));
  EXPECT_EQ(snapshot.SectionNames(), (std::vector<std::string>{"S", "T"}));
  // The snapshot above was taken before this write and must keep its old answer, while one made
  // afterwards sees the new value.
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "new", kFile));
  EXPECT_EQ(snapshot.Value("S", "k"), "quoted");
  EXPECT_EQ(ProfileSnapshot(kFile).Value("S", "k"), "new");
  EXPECT_EQ(ProfileSnapshot("missing.ini").SectionNames(), std::vector<std::string>{});
}

}  // namespace
