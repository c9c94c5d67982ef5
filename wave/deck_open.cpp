// SPDX-License-Identifier: GPL-3.0-or-later
// A file onto a deck (Open, a drop, play-next) and off it again (Close).
#include <memory>
#include <string>

#include "platform/mci/mci.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/wave_file.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/media_helpers.h"
#include "rack/media_open.h"
#include "rack/rack_state.h"
#include "wave/deck_display.h"
#include "wave/deck_mci.h"
#include "wave/recording.h"
#include "wave/wave_commands.h"

namespace {

// Stops and closes what the deck holds. An unsaved recording is offered for
// saving first, as Close offers it: a new file must not silently throw away
// a take. False when the user keeps it.
bool DropDeckFile(WaveDeck& deck) {
  if (!DeckHasFile(deck)) {
    return true;
  }
  if (deck.modified == 1 && !PromptSaveRecording(deck)) {
    return false;
  }
  SendDeckCommand(deck, "stop");
  SendDeckCommand(deck, "close");
  return true;
}

// After a failed open the deck holds nothing, so that no later command works
// on an alias that is not open, and its window shows that.
void LeaveDeckEmpty(WaveDeck& deck) {
  SendDeckCommand(deck, "close");  // a failed time format leaves the alias open
  deck.path.clear();
  deck.nameStart = 0;
  deck.deviceId = 0;
  deck.state = Stopped;
  deck.modified = 0;
  BlackenDeck(deck);
}

// A file the user gives the deck (a drop, the Open dialog, the command line)
// that the waveaudio device would refuse (a folder, a file with no sound in
// it) is told before the deck lets go of what it holds, so a stray drop
// leaves a loaded, perhaps unsaved, deck as it was. A name with nothing
// behind it is left to the device's open, which tells it.
bool RefusedBeforeClosing(const std::string& path) {
  std::unique_ptr<WaveElement> element;
  const unsigned error = OpenWaveFile(path, element);
  if (error == 0 || error == MCIERR_FILE_NOT_FOUND) {
    return false;
  }
  MciErrorBox(error);
  return true;
}

}  // namespace

void EndRecordStandby() {
  if (Wave.RecordStandby == 1) {
    Wave.RecordStandby = 0;
    KillTimer(Rack.mainWindow, kLampBlinkTimerId);
    DrawDeckLamps();
  }
}

bool LoadWaveDeckFile(WaveDeck& deck, const std::string& path) {
  if (!DropDeckFile(deck)) {
    return false;
  }
  deck.path = path;
  deck.nameStart = static_cast<int>(FileNameStart(deck.path.c_str()));
  if (!OpenMediaAlias(deck.path, "waveaudio", deck.alias)) {
    LeaveDeckEmpty(deck);
    return false;
  }
  deck.deviceId = mciGetDeviceID(deck.alias);
  deck.state = Stopped;
  deck.modified = 0;
  QueryWaveFormat(deck);
  DrawDeckInfo(deck);
  DrawDeckPosition(deck);
  SelectWaveDeck(deck);
  return true;
}

void OpenWaveDeckFile(WaveDeck& deck, const std::string& path) {
  // A file that will not open asks nothing; the user kept the unsaved recording: the deck stays as it is.
  if (RefusedBeforeClosing(path) || (deck.modified == 1 && DeckHasFile(deck) && !PromptSaveRecording(deck))) {
    return;
  }
  deck.modified = 0;
  const bool opened = LoadWaveDeckFile(deck, path);
  deck.playsFromPlaylist = 0;
  if (opened) {
    OtherDeck(deck).playlistRunning = 0;
  }
  // Whatever waited to record on tape2 is gone with its old content.
  if (deck.deckNumber == 2) {
    EndRecordStandby();
  }
}

bool CloseWaveDeck(WaveDeck& deck) {
  if (deck.deckNumber == 2) {
    EndRecordStandby();
  }
  if (!DeckHasFile(deck)) {
    return true;
  }
  if (deck.modified == 1 && !PromptSaveRecording(deck)) {
    return false;
  }
  SendDeckCommand(deck, "stop");
  SendDeckCommand(deck, "close");
  deck.path.clear();
  deck.deviceId = 0;
  deck.state = Stopped;
  BlackenDeck(deck);
  deck.playsFromPlaylist = 0;
  return true;
}

LResult CloseWaveDeckCommand(WindowHandle, unsigned, WParam wParam, LParam) {
  CloseWaveDeck(LowWord(wParam) == kTape2Close ? Wave.tape2 : Wave.tape1);
  return 0;
}
