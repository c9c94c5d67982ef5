// SPDX-License-Identifier: GPL-3.0-or-later
// The half of the Open command the decks share: the dialog's filter, the
// dialog itself, and the open of the chosen file under a deck's alias.
#include <gtest/gtest.h>

#include <string>

#include "rack/media_open.h"
#include "tests/support/fake_media_control.h"
#include "tests/support/recording_ui_driver.h"

namespace {

// Checks the way from a filter id to an opened file: the string-table text becomes description and
// pattern pairs, the dialog shows them and gives a path, and the path goes into MCI commands under
// an alias. The tested calls take no fake as an argument; constructing the fakes puts them in
// place, so they have to exist first.
TEST(MediaFileFilter, TurnsTheStringTableTextIntoPairs) {
  using namespace std::string_literals;
  EXPECT_EQ(MediaFileFilter(kWaveFileFilter), "Wave Files(*.wav)\0*.wav\0\0"s);
  EXPECT_EQ(MediaFileFilter(kMidiFileFilter), "MIDI Files(*.mid; *.rmi)\0*.mid;*.rmi\0\0"s);
  EXPECT_EQ(MediaFileFilter(4711), "");
}

TEST(ChooseMediaFile, ShowsTheDecksFilterAndGivesTheChosenPath) {
  RecordingUiDriver ui;
  ui.ChooseFile("/music/Song Two.wav");
  std::string path;
  ASSERT_TRUE(ChooseMediaFile(kWaveFileFilter, path));
  EXPECT_EQ(path, "/music/Song Two.wav");
  ASSERT_EQ(ui.fileDialogs().size(), 1u);
  const RecordedFileDialog& dialog = ui.fileDialogs()[0];
  EXPECT_FALSE(dialog.save);
  ASSERT_EQ(dialog.filter.size(), 1u);
  EXPECT_EQ(dialog.filter[0].description, "Wave Files(*.wav)");
  EXPECT_EQ(dialog.filter[0].patterns, "*.wav");
  EXPECT_EQ(dialog.initialFile, "");

  ui.CancelFileDialog();
  // A known value goes in first, to show that cancelling leaves the caller's path untouched.
  path = "kept";
  EXPECT_FALSE(ChooseMediaFile(kMidiFileFilter, path));
  EXPECT_EQ(path, "kept");
  EXPECT_EQ(ui.fileDialogs()[1].filter[0].patterns, "*.mid;*.rmi");
}

TEST(OpenMediaAlias, QuotesThePathAndSetsMilliseconds) {
  FakeMediaControl mci;
  RecordingUiDriver ui;
  ASSERT_TRUE(OpenMediaAlias("/tmp/a \"b\" notify.wav", "waveaudio", "tape1"));
  // Quotes inside the path are doubled and the whole is quoted, so the spaces and the word notify,
  // an MCI flag, stay part of the file name.
  EXPECT_EQ(mci.commands, (std::vector<std::string>{"open \"/tmp/a \"\"b\"\" notify.wav\" type waveaudio alias tape1",
                                                    "set tape1 time format milliseconds"}));
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST(OpenMediaAlias, AFailureGoesToTheErrorBoxAndEndsTheOpen) {
  struct Case {
    const char* failing;
    std::size_t commandsSent;
  };
  for (const Case& c :
       {Case{"open \"/x.mid\" type sequencer alias mymidi", 1}, Case{"set mymidi time format milliseconds", 2}}) {
    FakeMediaControl mci;
    RecordingUiDriver ui;
    // Errors are keyed by the full command text: a failing open ends after 1 command, a failing
    // set after 2.
    mci.errors[c.failing] = 275;
    EXPECT_FALSE(OpenMediaAlias("/x.mid", "sequencer", "mymidi")) << c.failing;
    EXPECT_EQ(mci.commands.size(), c.commandsSent) << c.failing;
    ASSERT_EQ(ui.messageBoxes().size(), 1u) << c.failing;
    EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
    EXPECT_EQ(ui.messageBoxes()[0].text, "error 275");
  }
}

}  // namespace
