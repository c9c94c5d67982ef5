// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor driven as a user would: what it shows when it opens,
// building the Selected list, storing, overwriting and deleting playlists,
// and what OK and Cancel leave in the list file and on the deck.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "tests/playlist/editor_fixture.h"
#include "wave/wave_deck.h"

namespace {

using Rows = std::vector<std::string>;

// Two stored playlists and a current list, as the original system wrote them.
const char kStoredLists[] =
    "[Settings]\r\nCurrentPlaylist=Party\r\n\r\n"
    "[Playlist]\r\nTotalPlaylist=2\r\n1=Party\r\n2=Rock Classics\r\n\r\n"
    "[Party]\r\nTotalListItems=2\r\n0=/m/a.wav\r\n1=/m/b.wav\r\n\r\n"
    "[Rock Classics]\r\nTotalListItems=3\r\n0=/m/r1.wav\r\n2=/m/r3.wav\r\n\r\n"
    "[Templist]\r\nTotalListItems=2\r\n0=/m/cur1.wav\r\n1=/m/cur2.wav\r\n";

// Plays whole editing sessions on decks replaced by recorders and compares the list file, the
// scratch file, the log of deck calls and the decks' fields. Each test prepares files and deck
// state, does its clicks in the script given to RunEditor and checks the outcome once the editor
// has closed. What can be seen only while the dialog is open is copied into locals that the script
// captures by reference. SetUp puts three wave files and one MIDI file into the folder the editor
// opens on, and a, b and c keep the full paths of the wave files.
class Editor : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    a = MediaFile("a.wav");
    b = MediaFile("b.wav");
    c = MediaFile("c.wav");
    MediaFile("tune.mid");
  }
  std::string a, b, c;
};

TEST_F(Editor, OpensWithTheStoredPlaylistsAndTheCurrentListAndCancelLeavesThemAsTheyWere) {
  // Rock Classics claims three items but has no number 1. Read in, it holds two, and the scratch
  // copy below numbers them 0 and 1 with a total of 2.
  StoreList(PlaylistKind::Wave, kStoredLists);
  // Set to 1 so that the check for 0 at the end shows Cancel switching it off.
  Wave.tape1.playsFromPlaylist = 1;
  Rows box, selected, files;
  // Starts at 0 because the expected value is -1, which therefore has to come from the control.
  int boxSelection = 0;
  std::string play, scratch;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    box = ComboRows(dialog, kPlaylistBox);
    boxSelection = ComboSelection(dialog, kPlaylistBox);
    selected = ListRows(dialog, kSelectedList);
    files = ListRows(dialog, kFileDialogFileList);
    play = ControlText(dialog, kPlayButton);
    // Read while the editor is open, since the scratch file is gone once it closes.
    scratch = LoadConfigFile("wavetemp.ini");
    // Playlist.selected holds full paths, while the rows of the list show the file names alone.
    EXPECT_EQ(Playlist.selected, (Rows{"/m/cur1.wav", "/m/cur2.wav"}));
    Click(dialog, kEditorCancel);
  });
  EXPECT_EQ(box, (Rows{"Party", "Rock Classics"}));
  // No playlist is chosen in the box although the file names Party as current; the rows shown come
  // from [Templist].
  EXPECT_EQ(boxSelection, -1);
  EXPECT_EQ(selected, (Rows{"cur1.wav", "cur2.wav"}));
  // tune.mid lies in the same folder but is not offered for a wave deck.
  EXPECT_EQ(files, (Rows{"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(play, kPlayText);
  // The scratch copy holds the stored playlists, not the current list.
  EXPECT_EQ(scratch,
            "[Settings]\nCurrentPlaylist=Party\n\n[Playlist]\nTotalPlaylist=2\n1=Party\n2=Rock Classics\n\n"
            "[Party]\nTotalListItems=2\n0=/m/a.wav\n1=/m/b.wav\n\n"
            "[Rock Classics]\nTotalListItems=2\n0=/m/r1.wav\n1=/m/r3.wav\n");
  // The comparison includes the \r\n line ends. The scratch copy is written with \n, so a
  // rewritten list file would show here.
  EXPECT_EQ(ListText(PlaylistKind::Wave), kStoredLists);
  EXPECT_EQ(LoadConfigFile("wavetemp.ini"), "<none>");
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 0);
  EXPECT_TRUE(deckCalls.empty());
}

TEST_F(Editor, AddRemoveAndOkMakeTheListTheDecksCurrentListLoadedButNotPlaying) {
  // The deck starts with a file, a list index of 4 and a running playlist, so that OK has
  // something to close and to reset.
  Wave.tape1.path = "/old/file.wav";
  Wave.WavePlaylistIndex = 4;
  Wave.tape1.playlistRunning = 1;
  Rows shown;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    // The rows are a, b and c in this order, so row 1 is b. The notes at the line ends give the
    // Selected list after each step.
    ClickRow(dialog, kFileDialogFileList, 1);
    Click(dialog, kAddButton);                       // b
    // A double click adds in the file list and removes in the Selected list.
    DoubleClickRow(dialog, kFileDialogFileList, 0);  // b a
    ClickRow(dialog, kFileDialogFileList, 2);
    Click(dialog, kAddButton);  // b a c
    ClickRow(dialog, kSelectedList, 1);
    Click(dialog, kRemoveButton);              // b c
    DoubleClickRow(dialog, kSelectedList, 0);  // c
    ClickRow(dialog, kFileDialogFileList, 0);
    Click(dialog, kAddButton);  // c a
    shown = ListRows(dialog, kSelectedList);
    Click(dialog, kEditorOk);
  });
  EXPECT_EQ(shown, (Rows{"c.wav", "a.wav"}));
  // OK writes full paths, numbered from 0 in the order shown.
  EXPECT_EQ(ListText(PlaylistKind::Wave), "[Templist]\nTotalListItems=2\n0=" + c + "\n1=" + a + "\n");
  // The old file is closed before the first entry is loaded, and no "play" follows.
  EXPECT_EQ(deckCalls, (Rows{"close tape1", "load tape1 " + c}));
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 1);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  EXPECT_EQ(LoadConfigFile("wavetemp.ini"), "<none>");
}

TEST_F(Editor, TheSelectedListHoldsFiftyFiles) {
  // Names 100.wav to 148.wav: 49 files, one short of the limit, so that Add All fits without a
  // message.
  for (int i = 0; i < 49; ++i) {
    MediaFile("many/" + std::to_string(100 + i) + ".wav");
  }
  // The editor opens on the current folder, so this has to be done before RunEditor.
  ASSERT_EQ(::chdir(MediaPath("many").c_str()), 0);
  std::size_t afterAddAll = 0, afterAdd = 0, afterMore = 0;
  RunEditor(kTape2Playlist, [&](WindowHandle dialog) {
    Click(dialog, kAddAllButton);  // 49, no word
    EXPECT_TRUE(ui.messageBoxes().empty());
    // All 49 files are in the list already, so this one is a duplicate; duplicates are accepted
    // and count towards the 50.
    Click(dialog, kAddButton);  // the 50th
    // The count is taken after the 50th file has gone in, not straight after Add All.
    afterAddAll = Playlist.selected.size();
    EXPECT_TRUE(ui.messageBoxes().empty());
    Click(dialog, kAddButton);  // the 51st is refused
    afterAdd = Playlist.selected.size();
    Click(dialog, kRemoveButton);
    // Remove has brought the list down to 49. Add All offers 49 files again, takes one and gives a
    // single message for the rest.
    Click(dialog, kAddAllButton);  // one fits, then the refusal
    afterMore = ListRows(dialog, kSelectedList).size();
    Click(dialog, kEditorOk);
  });
  EXPECT_EQ(afterAddAll, 50u);
  EXPECT_EQ(afterAdd, 50u);
  EXPECT_EQ(afterMore, 50u);
  // One box for the 51st file and one for the second Add All.
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  for (const RecordedMessageBox& box : ui.messageBoxes()) {
    EXPECT_EQ(box.text, "Playlist can not hold more than 50 files!");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.flags, static_cast<unsigned>(MB_ICONERROR));
  }
  EXPECT_NE(ListText(PlaylistKind::Wave).find("[Templist]\nTotalListItems=50\n"), std::string::npos);
}

TEST_F(Editor, SaveAsStoresThePlaylistAndOkWritesTheListFileInItsOrder) {
  RunEditor(kMidiPlaylist, [&](WindowHandle dialog) {
    // The Selected list is empty, so this gives the "playlist is empty" box checked below.
    Click(dialog, kSaveAsButton);  // nothing to store yet
    Click(dialog, kAddButton);     // tune.mid
    // Queued before the click, because the name dialog is answered while Click runs.
    names = {"Party"};
    Click(dialog, kSaveAsButton);
    EXPECT_EQ(ComboRows(dialog, kPlaylistBox), (Rows{"Party"}));
    EXPECT_EQ(ComboSelection(dialog, kPlaylistBox), 0);
    Click(dialog, kEditorOk);
  });
  const std::string tune = MediaPath("tune.mid");
  EXPECT_EQ(MessageTexts(ui), (Rows{"The playlist is empty, please add file name first!"}));
  EXPECT_EQ(ui.messageBoxes()[0].caption, "Information");
  // With no list file before, OK creates it: the current list first, then the settings, the index
  // of names and the playlist itself.
  EXPECT_EQ(ListText(PlaylistKind::Midi), "[Templist]\nTotalListItems=1\n0=" + tune +
                                              "\n\n[Settings]\nCurrentPlaylist=Party\n\n"
                                              "[Playlist]\nTotalPlaylist=1\n1=Party\n\n"
                                              "[Party]\nTotalListItems=1\n0=" +
                                              tune + "\n");
  // MIDI and wave lists are kept in separate files, so saving one does not create the other.
  EXPECT_EQ(ListText(PlaylistKind::Wave), "<none>");
  // The deck held no file, so no "close midi" comes before the load.
  EXPECT_EQ(deckCalls, (Rows{"load midi " + tune}));
  EXPECT_EQ(Midi.playsFromPlaylist, 1);
  EXPECT_EQ(Midi.playlistIndex, 0);
}

TEST_F(Editor, SavingUnderAStoredNameAsksBeforeOverwritingAndNoAsksForTheNameAgain) {
  StoreList(PlaylistKind::Wave, kStoredLists);
  Rows boxAfter;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    // Clears the current list taken from the file, so that a is the single entry in what is saved
    // below.
    Click(dialog, kClearAllButton);
    Click(dialog, kAddButton);  // a
    names = {"Rock"};           // a prefix of a stored name: a new playlist
    Click(dialog, kSaveAsButton);
    // Queued only now, since saving as "Rock" asks nothing.
    ui.AnswerMessageBox(IDYES);
    names = {"party"};  // a stored name in another letter case: overwritten
    Click(dialog, kSaveAsButton);
    ui.AnswerMessageBox(IDNO);
    // "ROCK CLASSICS" meets the stored name and the answer is No, so the dialog opens a second
    // time and takes "Jazz" from the queue.
    names = {"ROCK CLASSICS", "Jazz"};  // No: the Name dialog comes back
    Click(dialog, kSaveAsButton);
    PumpMessages();
    boxAfter = ComboRows(dialog, kPlaylistBox);
    Click(dialog, kEditorOk);
  });
  // New names go to the end. Overwriting as "party" keeps both the place and the spelling of
  // "Party".
  EXPECT_EQ(boxAfter, (Rows{"Party", "Rock Classics", "Rock", "Jazz"}));
  // Three clicks on Save As open the dialog four times; the last time it shows the name that was
  // turned down.
  EXPECT_EQ(namesShown, (Rows{"", "", "", "ROCK CLASSICS"}));
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "The playlist already exists, do you want to overwrite it?");
  EXPECT_EQ(ui.messageBoxes()[0].caption, "Information");
  EXPECT_EQ(ui.messageBoxes()[0].flags, static_cast<unsigned>(MB_ICONQUESTION | MB_YESNO));
  // Party now holds a, Rock Classics keeps its own files because of the No, and CurrentPlaylist is
  // the name saved last.
  EXPECT_EQ(ListText(PlaylistKind::Wave),
            "[Templist]\nTotalListItems=1\n0=" + a +
                "\n\n[Settings]\nCurrentPlaylist=Jazz\n\n"
                "[Playlist]\nTotalPlaylist=4\n1=Party\n2=Rock Classics\n3=Rock\n4=Jazz\n\n"
                "[Party]\nTotalListItems=1\n0=" +
                a +
                "\n\n"
                "[Rock Classics]\nTotalListItems=2\n0=/m/r1.wav\n1=/m/r3.wav\n\n"
                "[Rock]\nTotalListItems=1\n0=" +
                a +
                "\n\n"
                "[Jazz]\nTotalListItems=1\n0=" +
                a + "\n");
}

TEST_F(Editor, ChoosingAStoredPlaylistShowsItAndDeleteRemovesItAtOk) {
  StoreList(PlaylistKind::Wave, kStoredLists);
  Rows rock, afterRefusedDelete, afterDelete;
  int selectionAfterDelete = 0;
  RunEditor(kTape2Playlist, [&](WindowHandle dialog) {
    // Row 1 is Rock Classics. Choosing it replaces the Selected list with its two files, the
    // missing number skipped.
    ChooseRow(dialog, kPlaylistBox, 1);
    rock = ListRows(dialog, kSelectedList);
    EXPECT_EQ(Playlist.selected, (Rows{"/m/r1.wav", "/m/r3.wav"}));
    // Cancel in the warning leaves both playlists in the box.
    ui.AnswerMessageBox(IDCANCEL);
    Click(dialog, kDeleteButton);
    afterRefusedDelete = ComboRows(dialog, kPlaylistBox);
    ChooseRow(dialog, kPlaylistBox, 0);
    // No answer is queued this time, and the driver's own reply lets the deletion go ahead.
    Click(dialog, kDeleteButton);
    afterDelete = ComboRows(dialog, kPlaylistBox);
    selectionAfterDelete = ComboSelection(dialog, kPlaylistBox);
    EXPECT_TRUE(ListRows(dialog, kSelectedList).empty());
    Click(dialog, kDeleteButton);  // nothing selected: nothing asked
    // In the list file Rock Classics moves from number 2 to number 1, and CurrentPlaylist, which
    // named Party, names it now.
    Click(dialog, kEditorOk);
  });
  EXPECT_EQ(rock, (Rows{"r1.wav", "r3.wav"}));
  EXPECT_EQ(afterRefusedDelete, (Rows{"Party", "Rock Classics"}));
  EXPECT_EQ(afterDelete, (Rows{"Rock Classics"}));
  EXPECT_EQ(selectionAfterDelete, -1);
  // Three clicks on Delete but two boxes: the last one had no playlist chosen.
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_EQ(ui.messageBoxes()[1].text, "The current playlist will be deleted!");
  EXPECT_EQ(ui.messageBoxes()[1].caption, "Delete Playlist");
  EXPECT_EQ(ui.messageBoxes()[1].flags, static_cast<unsigned>(MB_OKCANCEL));
  // An empty Selected list leaves no current list; the deck keeps its switch.
  EXPECT_EQ(ListText(PlaylistKind::Wave),
            "[Settings]\nCurrentPlaylist=Rock Classics\n\n[Playlist]\nTotalPlaylist=1\n1=Rock Classics\n\n"
            "[Rock Classics]\nTotalListItems=2\n0=/m/r1.wav\n1=/m/r3.wav\n");
  // With an empty Selected list OK neither loads nor closes anything.
  EXPECT_TRUE(deckCalls.empty());
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 0);
}

TEST_F(Editor, ANameThatWouldBreakTheFileIsRefusedAndTheNameDialogStays) {
  Rows box;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    Click(dialog, kAddButton);
    // The refusal keeps the dialog open, so the empty name is the second answer to the same dialog
    // and cancels it.
    names = {"Best [of]", ""};  // refused, then Cancel
    Click(dialog, kSaveAsButton);
    // Three answers for a single Save As: a reserved name, one with a leading blank and then one
    // that is accepted.
    names = {"Templist", " Party", "Party"};
    Click(dialog, kSaveAsButton);
    box = ComboRows(dialog, kPlaylistBox);
    Click(dialog, kEditorCancel);
  });
  // Party is in the box while the editor is open; the list file below shows that Cancel did not
  // store it.
  EXPECT_EQ(box, (Rows{"Party"}));
  // The texts stand in the order of the refused names: the bracket, the reserved name, the blank.
  EXPECT_EQ(MessageTexts(ui), (Rows{"A playlist name cannot hold the characters ] or =.",
                                    "\"Templist\" is a name the playlist file keeps for itself. Please choose "
                                    "another name.",
                                    "A playlist name cannot begin or end with a blank."}));
  for (const RecordedMessageBox& message : ui.messageBoxes()) {
    // The fixture recognises a refusal by this caption, so a change to it also has to be made
    // there.
    EXPECT_EQ(message.caption, "Playlist Name");
  }
  // Cancel: the list file as it was (none), the scratch file gone.
  EXPECT_EQ(ListText(PlaylistKind::Wave), "<none>");
  EXPECT_EQ(LoadConfigFile("wavetemp.ini"), "<none>");
}

TEST_F(Editor, BothWaveDecksShareOneListAndOkOnOneClosesTheOther) {
  Wave.tape2.path = "/old/take.wav";
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    Click(dialog, kAddAllButton);
    Click(dialog, kEditorOk);
  });
  EXPECT_EQ(deckCalls, (Rows{"load tape1 " + a, "close tape2"}));
  // Cleared so that the second comparison covers the second run alone.
  deckCalls.clear();
  Rows forTape2;
  RunEditor(kTape2Playlist, [&](WindowHandle dialog) {
    // The editor for TAPE II shows what was stored through TAPE I.
    forTape2 = ListRows(dialog, kSelectedList);
    Click(dialog, kEditorOk);
  });
  EXPECT_EQ(forTape2, (Rows{"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(deckCalls, (Rows{"load tape2 " + a, "standby off", "close tape1"}));
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 1);

  // Cancel after an OK switches playlist play off for that deck, list kept.
  const std::string list = ListText(PlaylistKind::Wave);
  // Closing the window counts as Cancel.
  RunEditor(kTape2Playlist, [](WindowHandle dialog) { CloseDlg(dialog); });
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 0);
  EXPECT_EQ(ListText(PlaylistKind::Wave), list);
}

TEST_F(Editor, AFileTheDeviceRefusesAtOkKeepsTheEditorOpen) {
  loadFails = true;
  bool stillOpen = false;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    Click(dialog, kAddButton);
    Click(dialog, kEditorOk);
    // The editor is still open if the global handle is still this dialog; the button text shows
    // that it is not left in its playing state.
    stillOpen = Playlist.PlaylistDialog == dialog && ControlText(dialog, kPlayButton) == kPlayText;
    // The second OK has to succeed, as the script must end the dialog.
    loadFails = false;
    Click(dialog, kEditorOk);
  });
  EXPECT_TRUE(stillOpen);
  // The recorder logs a load before refusing it, so both attempts appear. No close stands between
  // them, since the refused load left the deck without a path.
  EXPECT_EQ(deckCalls, (Rows{"load tape1 " + a, "load tape1 " + a}));
}

TEST_F(Editor, PlayTriesTheFileItselfAndPressedAgainStops) {
  // A stored list with another file, so that the log can show Play loading the clicked file and
  // not /m/listed.wav.
  StoreList(PlaylistKind::Wave, "[Templist]\nTotalListItems=1\n0=/m/listed.wav\n");
  Wave.tape1.playsFromPlaylist = 1;
  Wave.tape1.playlistRunning = 1;
  std::string whilePlaying, afterStop;
  RunEditor(kTape1Playlist, [&](WindowHandle dialog) {
    ClickRow(dialog, kFileDialogFileList, 2);
    Click(dialog, kPlayButton);
    whilePlaying = ControlText(dialog, kPlayButton);
    // The log has "play tape1" without "from list", so the switch was off during the play call.
    // Here it is back at 1, while playlistRunning stays at 0.
    EXPECT_EQ(Wave.tape1.playsFromPlaylist, 1);
    EXPECT_EQ(Wave.tape1.playlistRunning, 0);
    Click(dialog, kPlayButton);
    afterStop = ControlText(dialog, kPlayButton);
    Click(dialog, kEditorCancel);
  });
  EXPECT_EQ(whilePlaying, kStopText);
  EXPECT_EQ(afterStop, kPlayText);
  // The close comes from the second press of Play; Cancel adds no call of its own.
  EXPECT_EQ(deckCalls, (Rows{"load tape1 " + c, "play tape1", "close tape1"}));
}

TEST_F(Editor, PlayOnTapeTwoCallsOffACuedRecordingFirst) {
  // No row is clicked, so Play takes the first file, a.
  RunEditor(kTape2Playlist, [&](WindowHandle dialog) {
    Click(dialog, kPlayButton);
    Click(dialog, kEditorCancel);
  });
  EXPECT_EQ(deckCalls, (Rows{"load tape2 " + a, "standby off", "play tape2"}));
}

}  // namespace
