// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor opened as the menu command opens it, answered through
// the dialog test seam, with the decks replaced by recorders and the file
// list showing a folder of the test's own.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "playlist/playlist_decks.h"
#include "tests/playlist/playlist_test_support.h"

class EditorTest : public PlaylistFilesTest {
 public:
  // What was done to the decks: "load tape1 <path>", "close tape2", "play midi",
  // "standby off"; "play" records the deck's playlist switch as it was then.
  static std::vector<std::string> deckCalls;
  static bool loadFails;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the editor for the target (119, 120, 121); script acts on it as a
  // user would and must end it (OK, Cancel). Returns once it is closed.
  void RunEditor(unsigned target, std::function<void(WindowHandle)> script);

  // Names the Playlist Name dialog is answered with, in turn; "" cancels it.
  std::deque<std::string> names;
  // What the dialog showed in its field each time it opened.
  std::vector<std::string> namesShown;

 private:
  std::string previousFolder_;
  PlaylistDeckCalls previousDecks_{};
};

// A user's actions, each followed by running what they posted.
void Click(WindowHandle dialog, unsigned control);
void ClickRow(WindowHandle dialog, unsigned list, int row);
void DoubleClickRow(WindowHandle dialog, unsigned list, int row);
void ChooseRow(WindowHandle dialog, unsigned combo, int row);

// What the dialog shows.
std::vector<std::string> ListRows(WindowHandle dialog, unsigned list);
std::vector<std::string> ComboRows(WindowHandle dialog, unsigned combo);
int ComboSelection(WindowHandle dialog, unsigned combo);
std::string ControlText(WindowHandle dialog, unsigned control);
