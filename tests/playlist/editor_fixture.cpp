// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/playlist/editor_fixture.h"

#include <cstdio>

#include <unistd.h>

#include "midi/midi_deck.h"
#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "platform/window/window.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "wave/wave_deck.h"

// Swaps the deck operations for recorders, so that a run of the playlist editor leaves a list of
// plain strings instead of reaching a device. SetUp installs the recorders, makes the test's media
// folder the current one and sets up the answers for the name dialog; TearDown puts the old table
// and folder back. RunEditor opens the editor and hands its window to the test's script, which
// works it through the click and read helpers below. The recorders are plain functions without an
// object, so they share the log and the failure switch as static members, which SetUp resets for
// each test.
std::vector<std::string> EditorTest::deckCalls;
bool EditorTest::loadFails = false;

namespace {

const char* DeckName(unsigned target) {
  return target == kTape1Playlist ? "tape1" : target == kTape2Playlist ? "tape2" : "midi";
}

void SetDeckPath(unsigned target, const std::string& path) {
  // The MIDI deck keeps its path in a fixed array, so a longer path is cut to fit; the wave decks
  // hold a std::string.
  if (target == kMidiPlaylist) {
    std::snprintf(Midi.path, sizeof Midi.path, "%s", path.c_str());
  } else {
    (target == kTape2Playlist ? Wave.tape2 : Wave.tape1).path = path;
  }
}

bool FakeLoad(unsigned target, const std::string& path) {
  // Logged before the failure switch is looked at, so a refused load shows in the log too, while
  // the deck's path stays as it was.
  EditorTest::deckCalls.push_back(std::string("load ") + DeckName(target) + " " + path);
  if (EditorTest::loadFails) {
    return false;
  }
  SetDeckPath(target, path);
  return true;
}

void FakeClose(unsigned target) {
  EditorTest::deckCalls.push_back(std::string("close ") + DeckName(target));
  // An empty path is how a deck without a file looks here.
  SetDeckPath(target, "");
}

void FakePlay(unsigned target) {
  // The switch is read at the moment of the call, so the log tells "play tape1 from list" from
  // "play tape1" even if the switch changes afterwards.
  const int fromList = target == kMidiPlaylist    ? Midi.playsFromPlaylist
                       : target == kTape2Playlist ? Wave.tape2.playsFromPlaylist
                                                  : Wave.tape1.playsFromPlaylist;
  EditorTest::deckCalls.push_back(std::string("play ") + DeckName(target) + (fromList ? " from list" : ""));
}

void FakeEndStandby() { EditorTest::deckCalls.push_back("standby off"); }

void Pump() { PumpMessages(); }

}  // namespace

void EditorTest::SetUp() {
  PlaylistFilesTest::SetUp();
  deckCalls.clear();
  loadFails = false;
  // Saved before the next line replaces the table, so that TearDown can restore it.
  previousDecks_ = PlaylistDecks;
  PlaylistDecks = PlaylistDeckCalls{FakeLoad, FakeClose, FakePlay, FakeEndStandby};
  char folder[4096];
  previousFolder_ = ::getcwd(folder, sizeof folder) != nullptr ? folder : "/";
  ASSERT_EQ(::chdir(media_.c_str()), 0);
  ui.AnswerDialog(kPlaylistNameDialog, [this](WindowHandle dialog) {
    char shown[1024];
    GetDlgItemText(dialog, kNameEdit, shown, sizeof shown);
    namesShown.push_back(shown);
    // A refused name is told in a message box and the dialog stays: the
    // next name is typed then.
    for (;;) {
      // An empty queue cancels as well as an empty name does, so an unexpected opening of the
      // dialog still ends.
      if (names.empty() || names.front().empty()) {
        if (!names.empty()) {
          names.pop_front();
        }
        ClickDlgButton(dialog, IDCANCEL);
        return;
      }
      // A refusal is recognised by a new message box captioned "Playlist Name". With "Templist", "
      // Party" and "Party" queued, the first two are refused and the loop types the next; the
      // third adds no such box and ends it.
      const std::size_t told = ui.messageBoxes().size();
      TypeDlgItemText(dialog, kNameEdit, names.front().c_str());
      names.pop_front();
      ClickDlgButton(dialog, IDOK);
      Pump();
      if (ui.messageBoxes().size() == told || ui.messageBoxes().back().caption != "Playlist Name") {
        return;
      }
    }
  });
}

void EditorTest::TearDown() {
  PlaylistDecks = previousDecks_;
  EXPECT_EQ(::chdir(previousFolder_.c_str()), 0) << "the folder the test started in is gone";
  PlaylistFilesTest::TearDown();
}

void EditorTest::RunEditor(unsigned target, std::function<void(WindowHandle)> script) {
  // Queued before the editor opens, because ShowPlaylistEditor comes back only after the script
  // has closed it. The first Pump runs what opening posted.
  ui.AnswerNextDialog([script](WindowHandle dialog) {
    Pump();
    script(dialog);
  });
  // The count before opening is the index of the editor's own record; name dialogs opened from it
  // are recorded after it.
  const std::size_t before = ui.dialogs().size();
  ShowPlaylistEditor(nullptr, WM_COMMAND, target, 0);
  ASSERT_GT(ui.dialogs().size(), before);
  EXPECT_EQ(ui.dialogs()[before].templateId, kPlaylistEditorDialog);
  for (const RecordedDialog& dialog : ui.dialogs()) {
    EXPECT_FALSE(dialog.timedOut) << dialog.title;
  }
  EXPECT_EQ(Playlist.PlaylistDialog, nullptr);
}

void Click(WindowHandle dialog, unsigned control) {
  EXPECT_TRUE(ClickDlgButton(dialog, control)) << control;
  Pump();
}

void ClickRow(WindowHandle dialog, unsigned list, int row) {
  EXPECT_TRUE(ClickDlgListItem(dialog, list, row)) << list << " row " << row;
  Pump();
}

void DoubleClickRow(WindowHandle dialog, unsigned list, int row) {
  EXPECT_TRUE(DoubleClickDlgListItem(dialog, list, row)) << list << " row " << row;
  Pump();
}

void ChooseRow(WindowHandle dialog, unsigned combo, int row) {
  EXPECT_TRUE(ChooseDlgComboItem(dialog, combo, row)) << combo << " row " << row;
  Pump();
}

std::vector<std::string> ListRows(WindowHandle dialog, unsigned list) {
  std::vector<std::string> rows;
  for (LResult i = 0; i < SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0); ++i) {
    char text[4096];
    // LB_GETTEXT gets the address of a buffer with its size here, not the bare character array
    // that Win32 takes.
    TextBuffer buffer{text, sizeof text};
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WParam>(i), reinterpret_cast<LParam>(&buffer));
    rows.push_back(text);
  }
  return rows;
}

std::vector<std::string> ComboRows(WindowHandle dialog, unsigned combo) {
  std::vector<std::string> rows;
  for (LResult i = 0; i < SendDlgItemMessage(dialog, combo, CB_GETCOUNT, 0, 0); ++i) {
    char text[4096];
    TextBuffer buffer{text, sizeof text};
    SendDlgItemMessage(dialog, combo, CB_GETLBTEXT, static_cast<WParam>(i), reinterpret_cast<LParam>(&buffer));
    rows.push_back(text);
  }
  return rows;
}

int ComboSelection(WindowHandle dialog, unsigned combo) {
  // The result is -1 when no row is chosen.
  return static_cast<int>(SendDlgItemMessage(dialog, combo, CB_GETCURSEL, 0, 0));
}

std::string ControlText(WindowHandle dialog, unsigned control) {
  char text[4096];
  GetDlgItemText(dialog, control, text, sizeof text);
  return text;
}
