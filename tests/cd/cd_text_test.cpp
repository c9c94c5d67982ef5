// SPDX-License-Identifier: GPL-3.0-or-later
// CD-Text of a disc image's cue sheet, read through the real cdaudio device:
// the suggestions the editors fill their fields with for a disc that is not
// named yet, which reach the file only when the user saves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "cd/cd_player.h"
#include "cd/cd_text_suggestions.h"
#include "cd/disc_texts.h"
#include "cd/title_editors.h"
#include "platform/mci/mci.h"
#include "platform/profile/profile.h"
#include "tests/cd/title_editor_fixture.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"

namespace {

using RowTexts = std::vector<std::string>;

class CdTextTest : public TitleEditorTest {
 protected:
  void TearDown() override {
    // The device is closed while the image's directory and the engine, members of this class,
    // still exist.
    mciSendString("close cdaudio", nullptr, 0, nullptr);
    TitleEditorTest::TearDown();
  }

  // A disc image with this CD-Text in the drive, its suggestions read.
  void InsertImage(const std::string& header, const std::map<unsigned, std::string>& trackLines) {
    TestDiscOptions options;
    options.extraHeader = header;
    options.trackLines = trackLines;
    // The image supplies only the text. Its tracks last one second each, while the editor's rows
    // show the lengths of kThreeTracks, such as 02:15 for track 2.
    const TestDisc disc = WriteTestDisc(dir.Path(), "text", {{75}, {75}, {75}}, options);
    ASSERT_TRUE(WritePrivateProfileString("Devices", "CDAudio", disc.cue.c_str(), "jov.ini"));
    ASSERT_EQ(mciSendString("open cdaudio", nullptr, 0, nullptr), 0u);
    InsertDisc(kThreeTracks);
    // Comes last because it needs the device open and the identity and track count already in Cd.
    ReadCdTextSuggestions(Cd.discId, Cd.trackCount);
  }

  ScratchDir dir;
  ManualEngine engine;
};

TEST_F(CdTextTest, TheSheetsTitlesAreSuggestedForADiscNotNamedYet) {
  InsertImage("PERFORMER \"The Band\"\nTITLE \"Best Of\"\n",
              {{1, "TITLE \"Opener\"\nPERFORMER \"The Band\"\n"}, {2, "TITLE \"Duet\"\nPERFORMER \"A Guest\"\n"}});
  EXPECT_EQ(ShownDiscTitle(kDiscId, false), "The Band - Best Of");
  // Track 1 has the disc's own performer, so only its title is suggested; track 2 names another
  // performer, who is put in front.
  EXPECT_EQ(ShownTrackText(kDiscId, false, 1), "Opener");
  EXPECT_EQ(ShownTrackText(kDiscId, false, 2), "A Guest - Duet");
  EXPECT_EQ(ShownTrackText(kDiscId, false, 3), "");
  // Suggestions belong to the disc they were read from.
  EXPECT_EQ(SuggestedDiscTitle("02-0200-0100-0100"), "");

  // First pass: the title dialog is cancelled and the editor closed with OK. Looking at
  // suggestions must not create the title file.
  RunEditor([this](WindowHandle d) {
    EXPECT_EQ(Text(d, kTitleLabel), "Title : The Band - Best Of");
    EXPECT_EQ(Rows(d, kAvailableList)[1], "02  [02:15]  A Guest - Duet");
    // The answer is queued before the click, because the click opens the dialog that uses it.
    ui.AnswerNextDialog([](WindowHandle t) {
      EXPECT_EQ(Text(t, kTitleField), "The Band - Best Of");
      Click(t, IDCANCEL);
    });
    Click(d, kEditTitleButton);
    Click(d, IDOK);
  });
  EXPECT_FALSE(std::filesystem::exists(TitleFilePath()));

  // Second pass, the other way round: OK in the title dialog stores the suggestions, and
  // cancelling the editor afterwards does not take them back.
  RunEditor([this](WindowHandle d) {
    ui.AnswerNextDialog([](WindowHandle t) { Click(t, IDOK); });
    Click(d, kEditTitleButton);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(Stored("TITLE"), "The Band - Best Of");
  EXPECT_EQ(Stored("TRACK02"), "A Guest - Duet");
  EXPECT_EQ(Stored("TRACK03"), "");
  EXPECT_EQ(Cd.discKnown, 1);
}

// A named disc shows its own texts; where the file holds one blank or not at
// all, the CD-Text's, which reaches the file only when the user saves.
TEST_F(CdTextTest, ANamedDiscShowsItsOwnTitlesAndTheSuggestionsWhereThoseAreBlank) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nTITLE=\nTRACK01=Mine\nTRACK02=\n");
  InsertImage("TITLE \"Theirs\"\n",
              {{1, "TITLE \"Theirs too\"\n"}, {2, "TITLE \"Second\"\n"}, {3, "TITLE \"Third\"\n"}});
  EXPECT_EQ(Cd.discKnown, 1);
  EXPECT_EQ(ShownDiscTitle(kDiscId, true), "Theirs");
  EXPECT_EQ(ShownTrackText(kDiscId, true, 1), "Mine");
  EXPECT_EQ(ShownTrackText(kDiscId, true, 2), "Second");
  EXPECT_EQ(ShownTrackText(kDiscId, true, 3), "Third");

  RunEditor([this](WindowHandle d) {
    EXPECT_EQ(Text(d, kTitleLabel), "Title : Theirs");
    EXPECT_EQ(Rows(d, kAvailableList)[0], "01  [02:30]  Mine");
    EXPECT_EQ(Rows(d, kAvailableList)[1], "02  [02:15]  Second");
    ui.AnswerNextDialog([](WindowHandle t) {
      EXPECT_EQ(Text(t, kTitleField), "Theirs");
      Click(t, IDCANCEL);
    });
    Click(d, kEditTitleButton);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(Stored("TITLE"), "");
  EXPECT_EQ(Stored("TRACK02"), "");

  RunEditor([this](WindowHandle d) {
    ui.AnswerNextDialog([](WindowHandle t) { Click(t, IDOK); });
    Click(d, kEditTitleButton);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(Stored("TITLE"), "Theirs");
  EXPECT_EQ(Stored("TRACK01"), "Mine");
  EXPECT_EQ(Stored("TRACK02"), "Second");
  EXPECT_EQ(Stored("TRACK03"), "Third");
}

TEST_F(CdTextTest, ADiscWithoutCdTextSuggestsNothing) {
  InsertImage("", {});
  EXPECT_EQ(ShownDiscTitle(kDiscId, false), "");
  RunEditor([](WindowHandle d) {
    EXPECT_EQ(Text(d, kTitleLabel), "Title :");
    EXPECT_EQ(Rows(d, kAvailableList), (RowTexts{"01  [02:30]  ", "02  [02:15]  ", "03  [02:20]  "}));
    Click(d, IDCANCEL);
  });
}

TEST_F(CdTextTest, LineBreaksAndControlCharactersOfCdTextBecomeBlanks) {
  // The tab in front and the blank at the end are trimmed away, and the \x01 between the words
  // becomes a blank. The escape ends before the T, which is no hex digit.
  InsertImage("TITLE \"\tTabbed\x01Title \"\n", {});
  EXPECT_EQ(SuggestedDiscTitle(kDiscId), "Tabbed Title");
}

}  // namespace
