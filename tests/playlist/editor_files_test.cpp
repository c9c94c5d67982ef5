// SPDX-License-Identifier: GPL-3.0-or-later
// The editor with list files it cannot change or read, and the tick that
// keeps its Play button true to the deck.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/timer_tick.h"
#include "tests/playlist/editor_fixture.h"
#include "tests/profile/profile_fixture.h"
#include "wave/wave_deck.h"

namespace {

using Rows = std::vector<std::string>;

// One named playlist, Party, and the [Templist] section, whose items are the ones OK loads into
// the deck. The tests compare the file with this text byte for byte, CRLF included, to show it was
// left alone.
const char kList[] =
    "[Playlist]\r\nTotalPlaylist=1\r\n1=Party\r\n\r\n[Party]\r\nTotalListItems=1\r\n0=/m/a.wav\r\n\r\n"
    "[Templist]\r\nTotalListItems=1\r\n0=/m/a.wav\r\n";

class EditorFiles : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    a = MediaFile("a.wav");
    // Every test starts with this list; those that need another store it over this one.
    StoreList(PlaylistKind::Wave, kList);
  }
  std::string a;
};

TEST_F(EditorFiles, AWriteProtectedListFileIsToldAndKeptAndTheEditorStaysOpenAtOk) {
  PermissionsBind bind;
  // For a user such as root the bits do not stop access, and the refusal the test relies on would
  // never come.
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  // Readable but not writable, so the editor can still open and show the list.
  ASSERT_EQ(::chmod(ListFilePath(PlaylistKind::Wave).c_str(), 0444), 0);
  bool openAfterOk = false;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    Click(dialog, kAddButton);
    // Has to be set before the click, which takes the new playlist's name from it.
    names = {"Jazz"};
    Click(dialog, kSaveAsButton);  // the scratch file takes it
    Click(dialog, kEditorOk);
    // Noted while the editor runs, because the dialog is gone once RunEditor returns. Jazz must
    // still be listed: a failed OK keeps the user's work.
    openAfterOk = Playlist.PlaylistDialog == dialog && ComboRows(dialog, kPlaylistBox) == Rows{"Party", "Jazz"};
    // OK did not close the editor, so Cancel has to end the run.
    Click(dialog, kEditorCancel);
  });
  const std::string file = ListFilePath(PlaylistKind::Wave);
  // Two messages in this order: the warning at opening, then the refusal at OK.
  EXPECT_EQ(MessageTexts(ui),
            (Rows{file + " is write-protected: the playlists can be looked at and tried, but not changed.",
                  "The playlists could not be saved: " + file + " is write-protected."}));
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(ListText(PlaylistKind::Wave), kList);
  // A failed save also stops the load that OK would otherwise do, and the next check wants no
  // half-made replacement left beside the list.
  EXPECT_TRUE(deckCalls.empty());
  EXPECT_EQ(LoadConfigFile("wavelist.ini.new"), "<none>");
}

TEST_F(EditorFiles, AnUnreadableListFileIsToldAndTheEditorClosesWithNothingChanged) {
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind for this user";
  // Write permission alone: the list could be overwritten but not read, so the editor must not go
  // on with an empty one.
  ASSERT_EQ(::chmod(ListFilePath(PlaylistKind::Wave).c_str(), 0200), 0);
  // Set beforehand, so that the last check can tell whether the failed opening cleared it.
  Wave.tape1.playsFromPlaylist = 1;
  // Nothing is clicked, since the editor has to close by itself.
  RunEditor(kTape1Playlist, [](WindowHandle) {});
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, ListFilePath(PlaylistKind::Wave) +
                                           " cannot be read: Permission denied. The playlists are left as they are.");
  // Makes the file readable again, or the comparison below could not read it.
  ASSERT_EQ(::chmod(ListFilePath(PlaylistKind::Wave).c_str(), 0644), 0);
  EXPECT_EQ(ListText(PlaylistKind::Wave), kList);
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 1);
}

// However many playlists the file holds, opening the editor writes the
// scratch copy in one replacement, and OK the list file in one.
TEST_F(EditorFiles, ManyPlaylistsAreCopiedAndStoredInOneReplacementEach) {
  std::string list = "[Settings]\r\nCurrentPlaylist=List 7\r\n\r\n[Playlist]\r\nTotalPlaylist=300\r\n";
  std::string sections;
  // Each playlist needs a line in the index and a section of its own. The sections are gathered
  // apart and joined afterwards, so that the index stays in one piece under [Playlist].
  for (int i = 1; i <= 300; ++i) {
    list += std::to_string(i) + "=List " + std::to_string(i) + "\r\n";
    sections += "\r\n[List " + std::to_string(i) + "]\r\nTotalListItems=2\r\n0=" + a + "\r\n1=/m/" + std::to_string(i) +
                ".wav\r\n";
  }
  StoreList(PlaylistKind::Wave, list + sections + "\r\n[Templist]\r\nTotalListItems=1\r\n0=" + a + "\r\n");
  const std::string before = ListText(PlaylistKind::Wave);
  // Created after StoreList, so that the test's own writing of the list is not counted.
  ReplacementCounter replaced(config_.string());
  int scratchCopies = 0;
  std::string scratch;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    // Taken before anything is clicked, so it counts only what opening the editor did.
    scratchCopies = replaced.Take("wavetemp.ini");
    scratch = LoadConfigFile("wavetemp.ini");
    Click(dialog, kEditorOk);
  });
  EXPECT_EQ(scratchCopies, 1);
  EXPECT_EQ(replaced.Take("wavelist.ini"), 1);
  // The last playlist is looked for, since a copy that broke off early would lack it.
  EXPECT_NE(scratch.find("[List 300]\nTotalListItems=2\n0=" + a + "\n1=/m/300.wav\n"), std::string::npos);
  // Rebuilt as a new file, it holds the same lists with LF line endings.
  std::string lf;
  // Dropping each CR gives the size expected after the rewrite. Only size and the last section are
  // compared, not the order of sections.
  for (char c : before) {
    if (c != '\r') lf += c;
  }
  EXPECT_EQ(ListText(PlaylistKind::Wave).size(), lf.size());
  EXPECT_NE(ListText(PlaylistKind::Wave).find("[List 300]\nTotalListItems=2\n0=" + a + "\n1=/m/300.wav\n"),
            std::string::npos);
}

TEST_F(EditorFiles, OkLoadsTheFirstItemThatIsThereAndStoresEveryOther) {
  const std::string b = MediaFile("b.wav");
  // The first item's file does not exist, so OK must go on to the second. The missing item still
  // has to be stored, in its place.
  StoreList(PlaylistKind::Wave, "[Templist]\nTotalListItems=3\n0=/gone/x.wav\n1=" + b + "\n2=" + a + "\n");
  RunEditor(kTape1Playlist, [](WindowHandle dialog) { Click(dialog, kEditorOk); });
  EXPECT_EQ(deckCalls, (Rows{"load tape1 " + b}));
  EXPECT_EQ(ListText(PlaylistKind::Wave), "[Templist]\nTotalListItems=3\n0=/gone/x.wav\n1=" + b + "\n2=" + a + "\n");
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
}

TEST_F(EditorFiles, TheTickTurnsStopBackIntoPlayOnceTheTargetDeckStops) {
  Rack.shown[RackPanel::Cd] = 0;
  Rack.shown[RackPanel::Midi] = 0;
  std::string whilePlaying, afterOtherDeckStops, afterTargetStops;
  RunEditor(kTape2Playlist, [&](WindowHandle dialog) {
    Click(dialog, kPlayButton);
    // The states are set by hand and the timer procedure is called directly, so the test needs no
    // real playback and no waiting.
    Wave.tape2.state = Playing;
    RackTimerProc(nullptr, WM_TIMER, 100, 0);
    // Each text is read while the dialog is open and compared after it has closed.
    whilePlaying = ControlText(dialog, kPlayButton);
    // The editor was opened for tape 2, so tape 1 stopping must leave the button at Stop.
    Wave.tape1.state = Stopped;  // not the editor's deck
    RackTimerProc(nullptr, WM_TIMER, 100, 0);
    afterOtherDeckStops = ControlText(dialog, kPlayButton);
    Wave.tape2.state = Stopped;
    RackTimerProc(nullptr, WM_TIMER, 100, 0);
    afterTargetStops = ControlText(dialog, kPlayButton);
    Click(dialog, kEditorCancel);
  });
  EXPECT_EQ(whilePlaying, kStopText);
  EXPECT_EQ(afterOtherDeckStops, kStopText);
  EXPECT_EQ(afterTargetStops, kPlayText);
}

}  // namespace
