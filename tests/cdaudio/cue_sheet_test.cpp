// SPDX-License-Identifier: GPL-3.0-or-later
// The cue sheet parser: what it reads from a sheet as rippers write them (its
// CD-Text titles included), what it refuses and how it says so, and the plain
// sheet it writes back.
#include <gtest/gtest.h>

#include <string>

#include "platform/media/cd_cue_sheet.h"
#include "tests/media/media_test_support.h"

namespace {

// Feeds cue sheets to ParseCueSheet as text and checks the CueSheet or the error message that
// comes back; no disc image or sound file is written. Positions are counted in frames of 1/75
// second, so mm:ss:ff becomes (mm * 60 + ss) * 75 + ff. Accepted sheets are compared field by
// field, refused ones by a part of their message and by an empty track list. Two parameterized
// suites hold the tables of refusals and of title spellings, and a round trip ties WriteCueSheet
// to the parser.
TEST(CueSheetTest, ReadsASheetAsRippersWriteIt) {
  // Mixes what the parser must put up with: a UTF-8 byte order mark, CRLF and LF line ends, a
  // blank line, tabs, keywords in lower case, and a last line without a line end.
  const std::string text =
      "\xEF\xBB\xBFREM GENRE Jazz\r\n"
      "CATALOG 0000000000000\r\n"
      "PERFORMER \"Some Band\"\r\n"
      "TITLE \"A \"\r\n"
      "CDTEXTFILE \"gone.cdt\"\r\n"
      "file \"My Disc (1).bin\" motorola\r\n"
      "  TRACK 01 AUDIO\r\n"
      "    FLAGS DCP PRE\r\n"
      "    ISRC ABCDE1234567\r\n"
      "    INDEX 01 00:00:00\r\n"
      "    INDEX 02 00:01:10\r\n"
      "  TRACK 02 AUDIO\r\n"
      "    PREGAP 00:02:00\r\n"
      "    INDEX 00 03:59:74\r\n"
      "    INDEX 01 04:01:00\r\n"
      "    POSTGAP 00:00:30\r\n"
      "\r\n"
      "\ttrack 03 mode1/2352\n"
      "\t\tindex 01 61:00:01";
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error;
  EXPECT_EQ(sheet.file, "My Disc (1).bin");
  EXPECT_EQ(sheet.byteOrder, CueByteOrder::BigEndian);
  ASSERT_EQ(sheet.tracks.size(), 3u);
  EXPECT_EQ(sheet.tracks[0].number, 1u);
  EXPECT_EQ(sheet.tracks[0].start, 0u);
  // Track 1 has an INDEX 02 but no INDEX 00; the extra index is accepted and leaves the start at
  // 0.
  EXPECT_FALSE(sheet.tracks[0].hasIndex0);
  EXPECT_EQ(sheet.tracks[1].mode, CueTrackMode::Audio);
  EXPECT_EQ(sheet.tracks[1].start, (4u * 60 + 1) * 75);
  EXPECT_TRUE(sheet.tracks[1].hasIndex0);
  // 03:59:74 is 239 * 75 + 74 = 17999, while the start at 04:01:00 is 18075. INDEX 00 is stored
  // beside the start and does not move it.
  EXPECT_EQ(sheet.tracks[1].index0, (3u * 60 + 59) * 75 + 74);
  // PREGAP 00:02:00 is 2 * 75 = 150 frames. It is a length kept in its own field and is not added
  // to the track's start, which stays 18075.
  EXPECT_EQ(sheet.tracks[1].pregap, 150u);
  EXPECT_EQ(sheet.tracks[1].postgap, 30u);
  EXPECT_EQ(sheet.tracks[2].number, 3u);
  EXPECT_EQ(sheet.tracks[2].mode, CueTrackMode::Mode1Raw);
  // Minutes may pass 59, as there is no hour field: 61:00:01 is 274500 + 1 frames.
  EXPECT_EQ(sheet.tracks[2].start, 61u * 60 * 75 + 1);
}

struct RefusedCase {
  const char* name;
  const char* text;
  const char* error;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CueSheetRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CueSheetRefusalTest, RefusesWithTheLineAndTheReason) {
  const RefusedCase& c = GetParam();
  CueSheet sheet;
  std::string error;
  EXPECT_FALSE(ParseCueSheet(c.text, sheet, error));
  EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
  EXPECT_TRUE(sheet.tracks.empty());
}

#define HEAD "FILE \"a.bin\" BINARY\n"
#define T1 "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"

// Several cases sit right at a limit: tracks 0 and 100 around the range 1 to 99, second 60 and
// frame 75 just past the last valid values 59 and 74, and a second track starting exactly where
// the first one does. The "binary" text is split after \x7f because the E that follows is a hex
// digit and would be taken into the escape. Case names contain blanks, which GoogleTest does not
// accept in test names, so they pass through CaseName first.
INSTANTIATE_TEST_SUITE_P(
    Sheets, CueSheetRefusalTest,
    ::testing::Values(
        RefusedCase{"empty", "", "no FILE line"},
        RefusedCase{"binary",
                    "\x7f"
                    "ELF\x02\x01\x01",
                    "line 1: unknown keyword"},
        RefusedCase{"no tracks", HEAD, "no TRACK line"},
        RefusedCase{"track before file", T1 HEAD, "line 1: TRACK before FILE"},
        RefusedCase{"two files", HEAD T1 "FILE \"b.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
                    "line 4: a second FILE"},
        RefusedCase{"unknown file type", "FILE \"a.mkv\" VIDEO\n" T1, "line 1: FILE type VIDEO is not supported"},
        RefusedCase{"sound file after raw sectors", HEAD T1 "FILE \"b.wav\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
                    "line 4: a second FILE"},
        RefusedCase{"raw sectors among sound files",
                    "FILE \"a.wav\" WAVE\n" T1 "FILE \"b.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
                    "line 4: a FILE of raw sectors among sound files"},
        RefusedCase{"data track in a sound file", "FILE \"a.flac\" FLAC\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
                    "line 2: track 1 is MODE1/2352: a sound file holds audio tracks only"},
        RefusedCase{"start goes back in a sound file",
                    "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n",
                    "line 5: INDEX 1 of track 2 lies before the INDEX above it"},
        RefusedCase{"file without type", "FILE \"a.bin\"\n" T1, "FILE needs a file name and a file type"},
        RefusedCase{"cooked sectors", HEAD "TRACK 01 MODE1/2048\nINDEX 01 00:00:00\n",
                    "line 2: track 1 is MODE1/2048: only images of raw 2352-byte sectors"},
        RefusedCase{"unknown mode", HEAD "TRACK 01 VINYL\nINDEX 01 00:00:00\n", "unknown track mode \"VINYL\""},
        RefusedCase{"track zero", HEAD "TRACK 00 AUDIO\n", "TRACK number must be 1 to 99"},
        RefusedCase{"track 100", HEAD "TRACK 100 AUDIO\n", "TRACK number must be 1 to 99"},
        RefusedCase{"gap in numbers", HEAD T1 "TRACK 03 AUDIO\nINDEX 01 00:01:00\n",
                    "line 4: TRACK 3 does not follow track 1"},
        RefusedCase{"no index 01", HEAD "TRACK 01 AUDIO\nINDEX 00 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n",
                    "line 4: track 1 has no INDEX 01"},
        RefusedCase{"last without index 01", HEAD T1 "TRACK 02 AUDIO\n", "track 2 has no INDEX 01"},
        RefusedCase{"start goes back", HEAD "TRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n",
                    "line 5: INDEX 1 of track 2 lies before the INDEX above it"},
        RefusedCase{"same start", HEAD T1 "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
                    "line 5: track 2 starts where the track before it starts"},
        RefusedCase{"index numbers fall", HEAD "TRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 00 00:00:00\n",
                    "INDEX numbers of track 1 must rise"},
        RefusedCase{"index 02 first", HEAD "TRACK 01 AUDIO\nINDEX 02 00:00:00\n",
                    "INDEX 2 of track 1 before its INDEX 01"},
        RefusedCase{"seconds of 60", HEAD "TRACK 01 AUDIO\nINDEX 01 00:60:00\n",
                    "line 3: INDEX position must be mm:ss:ff"},
        RefusedCase{"frames of 75", HEAD "TRACK 01 AUDIO\nINDEX 01 00:00:75\n", "INDEX position must be mm:ss:ff"},
        RefusedCase{"two fields", HEAD "TRACK 01 AUDIO\nINDEX 01 00:00\n", "INDEX position must be mm:ss:ff"},
        RefusedCase{"sign", HEAD "TRACK 01 AUDIO\nINDEX 01 -1:00:00\n", "INDEX position must be mm:ss:ff"},
        RefusedCase{"pregap after index", HEAD T1 "PREGAP 00:02:00\n", "PREGAP of track 1 must come once, before"},
        RefusedCase{"postgap before index", HEAD "TRACK 01 AUDIO\nPOSTGAP 00:02:00\n",
                    "POSTGAP of track 1 must come once"},
        RefusedCase{"unclosed quote", "FILE \"a.bin BINARY\n" T1, "line 1: a double quote is not closed"},
        RefusedCase{"quote in a word", "FILE a\"b.bin BINARY\n" T1, "line 1: a double quote"},
        RefusedCase{"unknown keyword", HEAD T1 "SPEED 2x\n", "line 4: unknown keyword \"SPEED\""},
        RefusedCase{"index outside a track", HEAD "INDEX 01 00:00:00\n", "line 2: INDEX before TRACK"}),
    [](const auto& info) { return CaseName(info.param.name, info.index); });

// Sound files: one per track or one for several, of any type people write;
// each INDEX counts from the start of the file above it, so a track's INDEX 00
// may lie in the file before its INDEX 01's.
TEST(CueSheetTest, ReadsASheetOfSoundFiles) {
  // Tracks 2 and 3 show the two places an INDEX 00 can have. Track 2 has it at the end of the
  // first file and its INDEX 01 at the start of the second, so its position falls from 235 to 0
  // without being refused. Track 3 has both in the second file.
  const char* text =
      "FILE \"01 Intro.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
      "  TRACK 02 AUDIO\n    INDEX 00 00:03:10\n"
      "FILE \"02 Song.flac\" flac\n    INDEX 01 00:00:00\n"
      "  TRACK 03 AUDIO\n    INDEX 00 00:30:00\n    INDEX 01 00:32:00\n"
      "FILE \"rest.mp3\" MP3\n  TRACK 04 AUDIO\n    INDEX 01 00:00:00\n"
      "FILE \"end.aiff\" AIFF\n  TRACK 05 AUDIO\n    INDEX 01 00:01:00\n";
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error;
  EXPECT_TRUE(sheet.soundFiles);
  // With several files, the single file field holds the first of them.
  EXPECT_EQ(sheet.file, "01 Intro.wav");
  EXPECT_EQ(sheet.files, (std::vector<std::string>{"01 Intro.wav", "02 Song.flac", "rest.mp3", "end.aiff"}));
  ASSERT_EQ(sheet.tracks.size(), 5u);
  // One row per track; file numbers count from 0 in the order of the FILE lines. Track 3 reads {1,
  // 2400, true, 1, 2250}: INDEX 01 at 00:32:00 and INDEX 00 at 00:30:00, both in "02 Song.flac".
  const struct {
    std::size_t file;
    std::uint32_t start;
    bool hasIndex0;
    std::size_t index0File;
    std::uint32_t index0;
  } expected[] = {{0, 0, false, 0, 0},
                  {1, 0, true, 0, 3 * 75 + 10},
                  {1, 32 * 75, true, 1, 30 * 75},
                  {2, 0, false, 0, 0},
                  {3, 75, false, 0, 0}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(sheet.tracks[i].file, expected[i].file);
    EXPECT_EQ(sheet.tracks[i].start, expected[i].start);
    EXPECT_EQ(sheet.tracks[i].hasIndex0, expected[i].hasIndex0);
    // The INDEX 00 fields are compared only for tracks that have one; the zeros in the other rows
    // are fillers.
    if (expected[i].hasIndex0) {
      EXPECT_EQ(sheet.tracks[i].index0File, expected[i].index0File);
      EXPECT_EQ(sheet.tracks[i].index0, expected[i].index0);
    }
  }
}

TEST(CueSheetTest, RefusesTextHoldingNulBytes) {
  CueSheet sheet;
  std::string error;
  // The length is given because a view made from the bare literal would end at the NUL and the
  // parser would never see it. 54 counts all characters of the text, the NUL included, without the
  // literal's own terminator; change it together with the text.
  EXPECT_FALSE(ParseCueSheet(std::string_view("FILE \"a\0.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", 54),
                             sheet, error));
  EXPECT_NE(error.find("NUL bytes"), std::string::npos) << error;
}

TEST(CueSheetTest, WritesAPlainSheetThatReadsBackAsTheSame) {
  // The numbers start at 4, which is allowed: only the step from one track to the next must be 1.
  // 99:59:74 is the highest position that two-digit minutes can express, frame 449999.
  const std::string text =
      "REM x\nFILE \"C:\\rips\\x.bin\" MOTOROLA\nTRACK 04 AUDIO\nPREGAP 00:01:00\nINDEX 00 00:00:10\n"
      "INDEX 01 00:02:00\nTRACK 05 MODE2/2352\nINDEX 01 12:34:56\nTRACK 06 AUDIO\nINDEX 01 99:59:74\n";
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error;
  const std::string written = WriteCueSheet(sheet, "disc.bin");
  // The written sheet takes its file name from the argument and says BINARY although the source
  // said MOTOROLA. The REM line, the PREGAP and the INDEX 00 are gone, which leaves one INDEX 01
  // for each track.
  EXPECT_EQ(written,
            "FILE \"disc.bin\" BINARY\n"
            "  TRACK 04 AUDIO\n    INDEX 01 00:02:00\n"
            "  TRACK 05 MODE2/2352\n    INDEX 01 12:34:56\n"
            "  TRACK 06 AUDIO\n    INDEX 01 99:59:74\n");
  CueSheet again;
  ASSERT_TRUE(ParseCueSheet(written, again, error)) << error;
  ASSERT_EQ(again.tracks.size(), sheet.tracks.size());
  // Compares number, mode and start only, since track 4's pregap and INDEX 00 do not survive the
  // writing.
  for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
    EXPECT_EQ(again.tracks[i].number, sheet.tracks[i].number);
    EXPECT_EQ(again.tracks[i].mode, sheet.tracks[i].mode);
    EXPECT_EQ(again.tracks[i].start, sheet.tracks[i].start);
  }
}

struct SheetTextCase {
  const char* name;
  const char* line;  // a TITLE line as a ripper wrote it
  const char* title;
};

void PrintTo(const SheetTextCase& c, std::ostream* os) { *os << c.name; }

class CueSheetTextTest : public ::testing::TestWithParam<SheetTextCase> {};

TEST_P(CueSheetTextTest, KeepsTheTitleAsWritten) {
  const SheetTextCase& c = GetParam();
  // The same line goes in twice: above FILE, where it names the disc, and below TRACK, where it
  // names the track. Both places must read it alike.
  const std::string text =
      std::string(c.line) + "\nFILE \"a.bin\" BINARY\nTRACK 01 AUDIO\n" + c.line + "\nINDEX 01 00:00:00\n";
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error;
  EXPECT_EQ(sheet.title, c.title);
  ASSERT_EQ(sheet.tracks.size(), 1u);
  EXPECT_EQ(sheet.tracks[0].title, c.title);
}

// Only a pair of quotes around the whole text is taken off, so quotes inside it stay, as does the
// lone one in 12" Mix. That is looser than for FILE names, where a stray quote refuses the sheet.
// Blanks inside the outer quotes are kept. The last case is not valid UTF-8 and is read as code
// page 1252: the byte 93 becomes the opening curly quote, E2 80 9C.
INSTANTIATE_TEST_SUITE_P(
    Lines, CueSheetTextTest,
    ::testing::Values(SheetTextCase{"quoted", "TITLE \"Kind of Blue\"", "Kind of Blue"},
                      SheetTextCase{"quoted with blanks kept", "  title   \" So What \"  ", " So What "},
                      SheetTextCase{"unquoted words", "TITLE Blue in Green", "Blue in Green"},
                      SheetTextCase{"quotes inside", "TITLE \"The \"Real\" Thing\"", "The \"Real\" Thing"},
                      SheetTextCase{"one quote", "TITLE 12\" Mix", "12\" Mix"},
                      SheetTextCase{"empty", "TITLE \"\"", ""}, SheetTextCase{"nothing after", "TITLE", ""},
                      SheetTextCase{"UTF-8", "TITLE \"Caf\xC3\xA9 \xE2\x99\xAB\"", "Caf\xC3\xA9 \xE2\x99\xAB"},
                      SheetTextCase{"code page 1252", "TITLE \"Caf\xE9 \x93Noir\x94\"",
                                    "Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D"}),
    [](const auto& info) { return CaseName(info.param.name, info.index); });

// The position of the TRACK lines decides whom a text belongs to. What a track lacks stays empty:
// track 1 does not take over "Band", nor track 2 "Album".
TEST(CueSheetTextTest, KeepsTheDiscsAndEachTracksPerformerApart) {
  const std::string text =
      "PERFORMER \"Band\"\nTITLE \"Album\"\nFILE \"a.bin\" BINARY\n"
      "TRACK 01 AUDIO\nTITLE \"One\"\nINDEX 01 00:00:00\n"
      "TRACK 02 AUDIO\nPERFORMER \"Guest\"\nINDEX 01 00:01:00\n";
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(text, sheet, error)) << error;
  EXPECT_EQ(sheet.title, "Album");
  EXPECT_EQ(sheet.performer, "Band");
  EXPECT_EQ(sheet.tracks[0].title, "One");
  EXPECT_EQ(sheet.tracks[0].performer, "");
  EXPECT_EQ(sheet.tracks[1].title, "");
  EXPECT_EQ(sheet.tracks[1].performer, "Guest");
}

}  // namespace
