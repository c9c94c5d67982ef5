// SPDX-License-Identifier: GPL-3.0-or-later
// The disc title file: a section as the original program wrote it, CRLF and
// any letter case, missing keys and bad values; texts that could break a
// profile file kept whole; the LIST value read and written; every other
// disc's section kept; a file that cannot be written.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cd/disc_title_file.h"
#include "cd/program_list_text.h"
#include "tests/cd/title_editor_fixture.h"

namespace {

// Differs from the fixture's kDiscId, so calls to Stored in these tests have to pass it. No disc
// is inserted here; the functions under test take the id directly.
constexpr const char* kId = "12-4523-0412-0355";

// Turns a readable case name into one googletest accepts, which allows only letters, digits and
// underscores: "no keys" becomes "no_keys". The cast matters because std::isalnum is undefined for
// negative char values.
std::string TestName(std::string name) {
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

using TitleFileTest = TitleEditorTest;

// The section wanted comes second, so a reader that took the first TRACKS in the file would give
// 3. TRACK02 is empty and TRACK03 is absent, and both read as an empty text. In LIST the leading 3
// is the count, leaving 5, 2 and 9 as the program.
TEST_F(TitleFileTest, ReadsASectionAsTheOriginalProgramWroteIt) {
  WriteTitleFile(
      "[03-0705-0230-0220]\r\nTRACKS=3\r\n"
      "[12-4523-0412-0355]\r\nTRACKS=12\r\nTITLE=Late Night Sessions\r\nTRACK01=Opening\r\nTRACK02=\r\n"
      "TRACK12=Closing Time (Live)\r\nLENGTH=19\r\nLIST= 3 5 2 9\r\n");
  EXPECT_EQ(ReadTitleTrackCount(kId), 12);
  EXPECT_EQ(ReadDiscTitle(kId), "Late Night Sessions");
  EXPECT_EQ(ReadTrackText(kId, 1), "Opening");
  EXPECT_EQ(ReadTrackText(kId, 2), "");
  EXPECT_EQ(ReadTrackText(kId, 3), "");
  EXPECT_EQ(ReadTrackText(kId, 12), "Closing Time (Live)");
  EXPECT_EQ(ReadLongestTextLength(kId), 19);
  EXPECT_EQ(ReadProgramListEntries(ReadProgramListValue(kId), 12, nullptr, 99), (std::vector<int>{5, 2, 9}));
}

// The bytes E9, 93 and 94 are an accented e and the curly quotes in code page 1252, and they come
// back as UTF-8 of two and three bytes. The blanks around the equals sign belong neither to the
// key nor to the value.
TEST_F(TitleFileTest, ReadsAnyLetterCaseAndCodePage1252Text) {
  WriteTitleFile("[12-4523-0412-0355]\r\ntracks = 12\r\nTitle=Caf\xE9 Noir\r\ntrack01=\x93Intro\x94\r\n");
  EXPECT_EQ(ReadTitleTrackCount(kId), 12);
  EXPECT_EQ(ReadDiscTitle(kId), "Caf\xC3\xA9 Noir");
  EXPECT_EQ(ReadTrackText(kId, 1), "\xE2\x80\x9CIntro\xE2\x80\x9D");
}

// One line put alone in the section, with what the three readers must then give. Keys the line
// does not set are expected at their defaults: 0, 0 and the text "0".
struct ValueCase {
  const char* name;
  const char* line;  // a line of the section
  int tracks;
  int length;
  const char* list;
};

// Lets googletest print the case by name; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class TitleFileValueTest : public TitleEditorTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TitleFileValueTest, ReadsMissingAndBadValuesAsTheirDefaults) {
  const ValueCase& c = GetParam();
  WriteTitleFile(std::string("[12-4523-0412-0355]\n") + c.line + "\n");
  EXPECT_EQ(ReadTitleTrackCount(kId), c.tracks);
  EXPECT_EQ(ReadLongestTextLength(kId), c.length);
  EXPECT_EQ(ReadProgramListValue(kId), c.list);
}

// A number that is negative, not a number or absurdly large reads as 0, while 0x0C is accepted as
// hexadecimal 12. LIST= is not a missing key: it gives an empty text, not the default "0".
INSTANTIATE_TEST_SUITE_P(Values, TitleFileValueTest,
                         ::testing::Values(ValueCase{"no keys", "", 0, 0, "0"},
                                           ValueCase{"tracks of words", "TRACKS=twelve", 0, 0, "0"},
                                           ValueCase{"negative tracks", "TRACKS=-12", 0, 0, "0"},
                                           ValueCase{"negative length", "LENGTH=-5", 0, 0, "0"},
                                           ValueCase{"length of words", "LENGTH=long", 0, 0, "0"},
                                           ValueCase{"length beyond any file", "LENGTH=2000000000", 0, 0, "0"},
                                           ValueCase{"hexadecimal tracks", "TRACKS=0x0C", 12, 0, "0"},
                                           ValueCase{"empty list", "LIST=", 0, 0, ""}),
                         [](const auto& info) { return TestName(info.param.name); });

// LENGTH says 4 but both texts have 300 characters, so the readers must not take it as the size of
// what they fetch.
TEST_F(TitleFileTest, ALengthThatUnderstatesTheTextsCutsNothing) {
  const std::string title(300, 'x');
  WriteTitleFile("[12-4523-0412-0355]\nTRACKS=12\nLENGTH=4\nTITLE=" + title + "\nTRACK01=" + title + "\n");
  EXPECT_EQ(ReadDiscTitle(kId), title);
  EXPECT_EQ(ReadTrackText(kId, 1), title);
}

struct TextCase {
  const char* name;
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture, for its title file, with the parameter interface; ProgramListValueTest below
// works on plain strings and needs no file.
class TitleTextTest : public TitleEditorTest, public ::testing::WithParamInterface<TextCase> {};

// Each text reads back as written, and the sections around it stay as they were.
TEST_P(TitleTextTest, KeepsTheTextWholeAndTheFileWhole) {
  const std::string& text = GetParam().text;
  const std::string before = "[01-0100-0100-0100]\nTRACKS=1\nTITLE=Before\n";
  const std::string after = "[02-0200-0100-0100]\nTRACKS=2\nTITLE=After\n";
  // The section written to lies between two others, so text that spills over or is misread as a
  // header would damage a neighbour.
  WriteTitleFile(before + "[12-4523-0412-0355]\nTRACKS=12\n" + after);
  ASSERT_TRUE(WriteDiscTitle(kId, text));
  ASSERT_TRUE(WriteTrackText(kId, 7, text));
  EXPECT_EQ(ReadDiscTitle(kId), text);
  EXPECT_EQ(ReadTrackText(kId, 7), text);
  EXPECT_EQ(ReadTitleTrackCount(kId), 12);
  EXPECT_EQ(ReadDiscTitle("01-0100-0100-0100"), "Before");
  EXPECT_EQ(ReadDiscTitle("02-0200-0100-0100"), "After");
  EXPECT_EQ(ReadTitleTrackCount("02-0200-0100-0100"), 2);
  const std::string file = TitleFileText();
  // The middle section grows, so the neighbours are compared byte for byte at the start and at the
  // end of the file.
  EXPECT_EQ(file.substr(0, before.size()), before);
  EXPECT_EQ(file.substr(file.size() - after.size()), after);
}

// Blanks at the ends and a matching pair of quotes are what profile reading normally strips, so
// these texts show that they survive; the text of two quotes must not turn into the empty one. The
// UTF-8 case has characters of two, three and four bytes. These names already suit googletest and
// skip TestName.
INSTANTIATE_TEST_SUITE_P(Texts, TitleTextTest,
                         ::testing::Values(TextCase{"plain", "Kind of Blue"}, TextCase{"section_look", "[Rack]"},
                                           TextCase{"closing_bracket_first", "]x["}, TextCase{"key_look", "KEY=value"},
                                           TextCase{"equals_first", "=1"}, TextCase{"comment_look", ";not a comment"},
                                           TextCase{"blanks_around", "  spaced  "}, TextCase{"tab_first", "\tindented"},
                                           TextCase{"double_quoted", "\"Quoted\""},
                                           TextCase{"single_quoted", "'Single'"}, TextCase{"two_quotes", "\"\""},
                                           TextCase{"one_quote", "\""},
                                           TextCase{"utf8", "Caf\xC3\xA9 \xE2\x99\xAB \xF0\x9F\x8E\xB8"},
                                           TextCase{"long", std::string(2000, 'a') + "z"}, TextCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line feed and a carriage return are each refused alone, in a title as in a track text.
TEST_F(TitleFileTest, ALineBreakIsRefusedAndNothingChanges) {
  WriteTitleFile("[12-4523-0412-0355]\nTRACKS=12\nTITLE=Old\n");
  const std::string file = TitleFileText();
  EXPECT_FALSE(WriteDiscTitle(kId, "two\nlines"));
  EXPECT_FALSE(WriteTrackText(kId, 1, "cr\rhere"));
  EXPECT_EQ(TitleFileText(), file);
}

TEST_F(TitleFileTest, AFileThatCannotBeWrittenRefusesEveryWrite) {
  std::filesystem::create_directories(TitleFilePath());  // a folder where the file should be
  EXPECT_FALSE(WriteTitleTrackCount(kId, 12));
  EXPECT_FALSE(WriteDiscTitle(kId, "x"));
  // Orders end at -1, so this is a program of the single track 1.
  const int order[] = {1, -1};
  EXPECT_FALSE(SaveProgramList(kId, true, order));
  // Reading through the folder does not fail either: it gives the default.
  EXPECT_EQ(ReadTitleTrackCount(kId), 0);
}

struct ListCase {
  const char* name;
  const char* value;
  int trackCount;
  std::vector<int> entries;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ProgramListValueTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ProgramListValueTest, TakesTheEntriesThatLieOnTheDisc) {
  const ListCase& c = GetParam();
  // No track is marked as data, and at most 43 entries are taken.
  EXPECT_EQ(ReadProgramListEntries(c.value, c.trackCount, nullptr, 43), c.entries);
}

// The first number is the count and the rest are entries. An entry off the disc does not use up
// the count: " 3 5 0 7 99 2" with 10 tracks skips 0 and 99 and still gives three, 5, 7 and 2. A
// count that is too high stops at the last entry, one that is too low cuts the list, and one too
// large for an int must not wrap to a negative. The last case is cut at the limit of 43.
INSTANTIATE_TEST_SUITE_P(
    Lists, ProgramListValueTest,
    ::testing::Values(ListCase{"as_written", " 3 5 2 9", 10, {5, 2, 9}},
                      ListCase{"entries_off_the_disc", " 3 5 0 7 99 2", 10, {5, 7, 2}},
                      ListCase{"repeats_kept", " 2 4 4", 10, {4, 4}}, ListCase{"count_zero", " 0", 10, {}},
                      ListCase{"default", "0", 10, {}}, ListCase{"empty", "", 10, {}},
                      ListCase{"no_blank_before_count", "2 1 3", 10, {1, 3}},
                      ListCase{"count_above_entries", " 5 1 2", 10, {1, 2}},
                      ListCase{"count_below_entries", " 1 3 4", 10, {3}}, ListCase{"negative_count", " -2 1 2", 10, {}},
                      ListCase{"words", " 3 x 2 y", 10, {2}}, ListCase{"garbage", "\x01\xff[];=", 10, {}},
                      ListCase{"digits_then_letters", " 2 3b 4", 10, {3, 4}},
                      ListCase{"huge_numbers", " 99999999999999999999 1 99999999999999999999 2", 10, {1, 2}},
                      ListCase{"more_than_a_play_order",
                               " 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "
                               "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
                               2, std::vector<int>(43, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags are indexed by track number, so isData[2] marks track 2 and both its entries go. A
// plain TEST can share the suite name because the parameterized one is registered as
// Lists/ProgramListValueTest.
TEST(ProgramListValueTest, LeavesOutDataTracks) {
  int isData[100] = {};
  isData[2] = 1;
  EXPECT_EQ(ReadProgramListEntries(" 4 1 2 3 2", 3, isData, 99), (std::vector<int>{1, 3}));
}

TEST(ProgramListValueTest, IsWrittenAsTheCountAndTheEntries) {
  const int program[] = {5, 2, 9, -1};
  EXPECT_EQ(FormatProgramList(program), " 3 5 2 9");
  const int none[] = {-1};
  // An empty program is still written, as a count of 0, and reads back as empty.
  EXPECT_EQ(FormatProgramList(none), " 0");
  EXPECT_TRUE(ReadProgramListEntries(FormatProgramList(none), 10, nullptr, 99).empty());
}

TEST_F(TitleFileTest, AProgramListIsWrittenOnlyForANamedDisc) {
  const int program[] = {3, 1, 3, -1};
  // Nothing is written for a disc without a name, yet the result is true: having nothing to save
  // is no failure.
  EXPECT_TRUE(SaveProgramList(kId, false, program));
  EXPECT_EQ(Stored("LIST", kId), "<none>");
  EXPECT_TRUE(SaveProgramList(kId, true, program));
  EXPECT_EQ(Stored("LIST", kId), "3 3 1 3");
  // The raw file has the blank before the count, which the profile read above drops.
  EXPECT_NE(TitleFileText().find("LIST= 3 3 1 3"), std::string::npos);
}

}  // namespace
