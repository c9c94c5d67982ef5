// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/config_dir.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_snapshot.h"
#include "tests/profile/profile_fixture.h"

namespace {

// Stores exact bytes and reads them back through the profile calls, checking the text, the
// returned length and often the byte just past the buffer. Two tables cover single strings and
// integers, each run by one parameterized test. The tests after them handle what does not fit a
// table row: directory and file names, null buffers, very long lines, NUL bytes, garbage, and the
// name lists returned for a null section or key, which SplitList unpacks.
constexpr const char* kFile = "read.ini";

// The file holds `content` (nullptr: there is no file), the read asks for
// section/key with the default and a buffer of `size` characters.
struct StringCase {
  const char* label;
  const char* content;
  const char* section;
  const char* key;
  const char* defaultValue;
  // The size includes the closing NUL: a size of 4 reads "abcdefgh" as "abc", and a size of 1
  // leaves room for the empty string only.
  unsigned size;
  const char* expected;
};

// The default stands in for an absent key, not for an empty value: "k=" reads as empty even with a
// default. Where a section name repeats, only the first one is searched, so a key found just in
// the second still gives the default.
const StringCase kStringCases[] = {
    {"plain", "[Rack]\nWaveOn=YES\n", "Rack", "WaveOn", "NO", 128, "YES"},
    {"blanks_around_key_and_value", "[Rack]\n  WaveOn \t=   NO way  \n", "Rack", "WaveOn", "", 128, "NO way"},
    {"blanks_around_section_name", "[  OEM Option ]\nOEMLOGO=ACME\n", "OEM Option", "OEMLOGO", "", 128, "ACME"},
    {"section_letter_case", "[oem option]\nOEMLOGO=ACME\n", "OEM Option", "OEMLOGO", "", 128, "ACME"},
    {"key_letter_case", "[Rack]\nwaveon=yes\n", "RACK", "WAVEON", "", 128, "yes"},
    {"value_letter_case_kept", "[Rack]\nA=MiXeD\n", "Rack", "A", "", 128, "MiXeD"},
    {"crlf_file", "[Rack]\r\nWaveOn=YES\r\nMidiOn=NO\r\n", "Rack", "WaveOn", "", 128, "YES"},
    {"crlf_last_line_without_ending", "[Rack]\r\nMidiOn=NO\r", "Rack", "MidiOn", "", 128, "NO"},
    {"bom_before_first_section", "\xEF\xBB\xBF[Rack]\nWaveOn=YES\n", "Rack", "WaveOn", "", 128, "YES"},
    {"missing_file", nullptr, "Rack", "WaveOn", "YES", 128, "YES"},
    {"missing_section", "[Other]\nWaveOn=NO\n", "Rack", "WaveOn", "YES", 128, "YES"},
    {"missing_key", "[Rack]\nMidiOn=NO\n", "Rack", "WaveOn", "YES", 128, "YES"},
    {"null_default", "[Rack]\n", "Rack", "WaveOn", nullptr, 128, ""},
    {"value_cut_to_buffer", "[T]\nk=abcdefgh\n", "T", "k", "", 4, "abc"},
    {"default_cut_to_buffer", "", "T", "k", "No Title", 3, "No"},
    {"buffer_of_one", "[T]\nk=abc\n", "T", "k", "", 1, ""},
    {"double_quotes_removed", "[T]\nk=\"  a b  \"\n", "T", "k", "", 128, "  a b  "},
    {"single_quotes_removed", "[T]\nk='x'\n", "T", "k", "", 128, "x"},
    {"unmatched_quotes_kept", "[T]\nk=\"x'\n", "T", "k", "", 128, "\"x'"},
    {"lone_quote_kept", "[T]\nk=\"\n", "T", "k", "", 128, "\""},
    {"comment_is_no_key", "[T]\n;k=1\n  ; k=2\n", "T", "k", "none", 128, "none"},
    {"first_duplicate_key_wins", "[T]\nk=first\nK=second\n", "T", "k", "", 128, "first"},
    {"first_duplicate_section_wins", "[T]\nk=first\n[t]\nk=second\nj=only\n", "T", "k", "", 128, "first"},
    {"later_duplicate_section_unread", "[T]\nk=first\n[t]\nj=only\n", "T", "j", "no", 128, "no"},
    {"key_before_any_section", "k=loose\n[T]\n", "T", "k", "no", 128, "no"},
    {"equals_inside_value", "[T]\nk=a=b\n", "T", "k", "", 128, "a=b"},
    {"empty_value_is_present", "[T]\nk=\n", "T", "k", "dflt", 128, ""},
    {"line_without_equals", "[T]\nk\n", "T", "k", "dflt", 128, "dflt"},
    {"text_after_header", "[T] ; note\nk=v\n", "T", "k", "", 128, "v"},
    {"header_without_bracket", "[T\nk=v\n", "T", "k", "", 128, "v"},
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.label; }

class ProfileStringRead : public ProfileFileTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(ProfileStringRead, ReadsValueCutToBuffer) {
  const StringCase& c = GetParam();
  // An empty string still creates a file, of zero bytes; only nullptr leaves it missing.
  if (c.content != nullptr) Store(kFile, c.content);
  char buffer[160];
  // The filler makes stray writes visible. The array is larger than the largest size in the table,
  // so the byte at c.size is still inside it.
  std::memset(buffer, '#', sizeof buffer);
  const unsigned n = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer, c.size, kFile);
  EXPECT_STREQ(buffer, c.expected);
  // The length is that of the text after cutting, without the NUL. This differs from
  // GetWindowsDirectory, which reports the full length.
  EXPECT_EQ(n, std::strlen(c.expected));
  EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileStringRead, ::testing::ValuesIn(kStringCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct IntCase {
  const char* label;
  const char* content;
  const char* key;
  int defaultValue;
  // Unsigned, as the call returns it, so negative numbers appear wrapped: -1 is 0xFFFFFFFF.
  unsigned expected;
};

// Numbers wrap at 32 bits: 4294967297 is one more than 2 to the 32nd and reads as 1, and -0x10 is
// -16, so 0xFFFFFFF0. A key that is present but has no digits reads as 0; the default of 7 would
// apply only if the key were absent.
const IntCase kIntCases[] = {
    {"decimal", "[T]\nk=42\n", "k", 7, 42},
    {"hex_lower_prefix", "[T]\nk=0x220\n", "k", 7, 544},
    {"hex_upper_prefix_and_digits", "[T]\nk=0XfF\n", "k", 7, 255},
    {"leading_blanks", "[T]\nk=  \t 12\n", "k", 7, 12},
    {"digits_up_to_other_character", "[T]\nk=12abc\n", "k", 7, 12},
    {"hex_up_to_other_character", "[T]\nk=0x1g\n", "k", 7, 1},
    {"negative_wraps", "[T]\nk=-1\n", "k", 7, 0xFFFFFFFFu},
    {"negative_hex", "[T]\nk=-0x10\n", "k", 7, 0xFFFFFFF0u},
    {"overflow_wraps", "[T]\nk=4294967297\n", "k", 7, 1},
    {"no_digits_reads_zero", "[T]\nk=abc\n", "k", 7, 0},
    {"empty_reads_zero", "[T]\nk=\n", "k", 7, 0},
    {"prefix_without_digits_reads_zero", "[T]\nk=0x\n", "k", 7, 0},
    {"quoted_number", "[T]\nk=\"5\"\n", "k", 7, 5},
    {"crlf", "[T]\r\nk=9\r\n", "k", 7, 9},
    {"key_letter_case", "[t]\nK=3\n", "k", 7, 3},
    {"absent_key_gives_default", "[T]\nj=1\n", "k", 544, 544},
    {"absent_file_gives_default", nullptr, "k", 2, 2},
    {"negative_default_wraps", nullptr, "k", -2, 0xFFFFFFFEu},
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.label; }

class ProfileIntRead : public ProfileFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntRead, ReadsInteger) {
  const IntCase& c = GetParam();
  if (c.content != nullptr) Store(kFile, c.content);
  EXPECT_EQ(GetPrivateProfileInt("T", c.key, c.defaultValue, kFile), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntRead, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.label); });

using ProfileRead = ProfileFileTest;

TEST_F(ProfileRead, WindowsDirectoryIsTheConfigDirectoryAndReportsACut) {
  char buffer[256];
  const unsigned n = GetWindowsDirectory(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), ConfigDirectory());
  EXPECT_EQ(n, ConfigDirectory().size());

  char small[8];
  std::memset(small, '#', sizeof small);
  // A size of 5 leaves four characters and a NUL, yet the full length is returned. A result not
  // below the size is how a caller learns of the cut.
  EXPECT_EQ(GetWindowsDirectory(small, 5), ConfigDirectory().size());
  EXPECT_EQ(std::string(small), ConfigDirectory().substr(0, 4));
  // Index 5 is the first byte outside the size that was passed.
  EXPECT_EQ(small[5], '#');
}

TEST_F(ProfileRead, FullPathFromWindowsDirectoryReadsTheSameFile) {
  Store("jov.ini", "[Rack]\nCDAudioOn=NO\n");
  char dir[256];
  GetWindowsDirectory(dir, sizeof dir);
  // A name that holds a directory is used as a path, so this must reach the file that Store made
  // from the bare name.
  const std::string path = std::string(dir) + "/jov.ini";
  char buffer[128];
  GetPrivateProfileString("Rack", "CDAudioOn", "YES", buffer, sizeof buffer, path.c_str());
  EXPECT_STREQ(buffer, "NO");
}

TEST_F(ProfileRead, NoFileNameGivesTheDefault) {
  char buffer[16];
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // deduce. The two dot names stand for directories, not files.
  for (const char* name : {static_cast<const char*>(nullptr), "", ".", ".."}) {
    // The 1 is the length of the default "d".
    EXPECT_EQ(GetPrivateProfileString("T", "k", "d", buffer, sizeof buffer, name), 1u);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(GetPrivateProfileInt("T", "k", 5, name), 5u);
  }
}

TEST_F(ProfileRead, NullOrEmptyBufferIsLeftAlone) {
  Store(kFile, "[T]\nk=v\n");
  char buffer[4] = {'#', '#', '#', '#'};
  // A null buffer with a size and a real buffer without one both return 0, and the second must not
  // even receive a closing NUL.
  EXPECT_EQ(GetPrivateProfileString("T", "k", "", nullptr, 10, kFile), 0u);
  EXPECT_EQ(GetPrivateProfileString("T", "k", "", buffer, 0, kFile), 0u);
  EXPECT_EQ(buffer[0], '#');
}

TEST_F(ProfileRead, LongLineIsCutToTheBuffer) {
  const std::string value(200000, 'x');
  Store(kFile, "[T]\nk=" + value + "\nj=after\n");
  char buffer[128];
  // 127 characters and the NUL fill the 128 bytes.
  EXPECT_EQ(GetPrivateProfileString("T", "k", "", buffer, sizeof buffer, kFile), 127u);
  EXPECT_EQ(std::string(buffer), value.substr(0, 127));
  // The key after the long line must still be found, so the unread remainder of that line is not
  // taken for lines of its own.
  GetPrivateProfileString("T", "j", "", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "after");
}

TEST_F(ProfileRead, ValueIsCutAtANulByte) {
  // The length is passed because the text holds a NUL, at which the plain constructor would stop.
  // The 12 counts that NUL and the final line break.
  Store(kFile, std::string("[T]\nk=ab\0cd\n", 12));
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("T", "k", "", buffer, sizeof buffer, kFile), 2u);
  EXPECT_STREQ(buffer, "ab");
}

// Cut at a NUL, a value ends without the blanks before it, as a write of it
// would store it: what is read writes back and reads the same.
TEST_F(ProfileRead, AValueCutAtANulEndsWithoutTheBlanksBeforeIt) {
  // The blank and tab stand before the NUL, so they become trailing blanks only after the cut;
  // trimming must come after cutting to give "ab".
  Store(kFile, std::string("[T]\nk=ab \t\0cd\n", 14));
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("T", "k", "", buffer, sizeof buffer, kFile), 2u);
  EXPECT_STREQ(buffer, "ab");
  // The snapshot must apply the same rule as the buffer call.
  EXPECT_EQ(ProfileSnapshot(kFile).Value("T", "k"), std::optional<std::string>("ab"));
}

TEST_F(ProfileRead, BinaryGarbageAroundASectionStillReads) {
  std::string garbage;
  // 131 is odd, so the low byte runs through all 256 values before repeating, line breaks,
  // brackets and NULs included. The sequence is fixed, so a failure can be repeated.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  // The line break in front makes the header begin a line of its own, whatever byte the garbage
  // ended with.
  Store(kFile, garbage + "\n[T]\nk=v\n" + garbage);
  char buffer[32];
  GetPrivateProfileString("T", "k", "", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "v");
}

TEST_F(ProfileRead, DirectoryInPlaceOfTheFileGivesTheDefault) {
  std::filesystem::create_directories(PathOf(kFile));
  char buffer[16];
  GetPrivateProfileString("T", "k", "d", buffer, sizeof buffer, kFile);
  EXPECT_STREQ(buffer, "d");
}

// A list is a run of NUL-ended names ended by one more NUL.
std::vector<std::string> SplitList(const char* buffer) {
  std::vector<std::string> names;
  // Stepping over a name and its NUL lands on the next name or on the final NUL. A buffer that
  // begins with NUL gives an empty list.
  for (const char* p = buffer; *p != '\0'; p += std::strlen(p) + 1) names.emplace_back(p);
  return names;
}

TEST_F(ProfileRead, NullSectionListsSectionsOnce) {
  Store(kFile, "[Rack]\na=1\n[Temp]\n[rack]\nb=2\n[Playlist]\n");
  char buffer[64];
  // With a null section the call lists section names. [rack] repeats [Rack] in another case and is
  // left out, and the spelling met first is kept.
  const unsigned n = GetPrivateProfileString(nullptr, nullptr, "dflt", buffer, sizeof buffer, kFile);
  EXPECT_EQ(SplitList(buffer), (std::vector<std::string>{"Rack", "Temp", "Playlist"}));
  // The length counts one NUL for each of the three names, but not the extra one that ends the
  // list: 4 + 4 + 8 + 3 = 19.
  EXPECT_EQ(n, std::strlen("Rack") + std::strlen("Temp") + std::strlen("Playlist") + 3);
}

TEST_F(ProfileRead, NullKeyListsKeysOfTheFirstSection) {
  Store(kFile, "[T]\nb=1\n;c=0\na=2\nB=3\n[Other]\nz=9\n");
  char buffer[64];
  const unsigned n = GetPrivateProfileString("t", nullptr, "dflt", buffer, sizeof buffer, kFile);
  // The commented line is no key and B repeats b, so two names remain, in file order and not
  // sorted.
  EXPECT_EQ(SplitList(buffer), (std::vector<std::string>{"b", "a"}));
  // Two letters with a NUL after each.
  EXPECT_EQ(n, 4u);
}

TEST_F(ProfileRead, ListThatDoesNotFitEndsInTwoNuls) {
  Store(kFile, "[T]\nalpha=1\nbeta=2\n");
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // The whole list would need 12 bytes: "alpha" and "beta" with their NULs, and the last NUL.
  // Given 9, the call keeps seven bytes, cutting "beta" to "b", and spends the other two on NULs
  // so that SplitList-style walking still ends. It returns the size less two.
  const unsigned n = GetPrivateProfileString("T", nullptr, "", buffer, 9, kFile);
  EXPECT_EQ(n, 7u);
  // Both strings are built with a length, so the NULs inside them are compared as well.
  EXPECT_EQ(std::string(buffer, 9), std::string("alpha\0b\0\0", 9));
  EXPECT_EQ(buffer[9], '#');
}

TEST_F(ProfileRead, ListOfMissingSectionIsEmpty) {
  Store(kFile, "[T]\nk=v\n");
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // A list request does not fall back to the default: a missing section gives length 0 and an
  // empty list, where a request for one key would have given "dflt".
  EXPECT_EQ(GetPrivateProfileString("None", nullptr, "dflt", buffer, sizeof buffer, kFile), 0u);
  EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
