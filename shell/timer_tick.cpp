// The tick's duties in order: the held button, the MIDI and wave positions,
// the playlist editor's Play button, the CD drive.
#include "shell/timer_tick.h"

#include <cstdlib>
#include <cstring>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "platform/mci/mci.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/mixerdev/mixer.h"
#include "playlist/playlist_editor.h"
#include "shell/player_calls.h"
#include "shell/shell_state.h"
#include "shell/skin_buttons.h"
#include "wave/wave_commands.h"

namespace {

constexpr unsigned kPlaylistPlayButton = 1039;

bool PlayButtonReadsStop() {
  if (PlaylistDialog == nullptr) {
    return false;
  }
  char text[32];
  GetDlgItemText(PlaylistDialog, kPlaylistPlayButton, text, sizeof text);
  return std::strcmp(text, "Sto&p") == 0;
}

void ResetPlayButton() { SetDlgItemText(PlaylistDialog, kPlaylistPlayButton, "&Play"); }

void WatchCdDrive() {
  if (!Cd.discReady) {
    Players.detectDisc();
    if (!Cd.discReady) {
      return;
    }
  }
  char mode[80] = "";
  mciSendString("status cdaudio mode", mode, sizeof mode, nullptr);
  if (std::strcmp(mode, "open") == 0) {
    Players.forgetDisc();
  } else if (std::strcmp(mode, "playing") == 0) {
    char position[80] = "";
    mciSendString("status cdaudio position", position, sizeof position, nullptr);
    const std::size_t n = std::strlen(position);
    const int track = std::atoi(position);
    const int minutes = n > 3 ? std::atoi(position + 3) : 0;
    const int seconds = n > 6 ? std::atoi(position + 6) : 0;
    Players.drawLed(track, minutes, seconds);
  }
}

}  // namespace

void RackTimerProc(WindowHandle, unsigned, std::uintptr_t, std::uint32_t) {
  if (HeldButton.active == 1) {
    Players.runHeldRepeat();
  }
  if (MidiOn == 1) {
    if (Midi.state == Playing) {
      Players.drawMidiPosition();
    }
    if (PlayButtonReadsStop() && Midi.state == Stopped && PlaylistTarget == 121) {
      ResetPlayButton();
    }
  }
  if (WaveOn == 1) {
    if (Tape1.state == Playing) {
      Players.drawDeckPosition(Tape1);
    }
    if (Tape2.state == Playing || Tape2.state == Recording) {
      Players.drawDeckPosition(Tape2);
    }
    if (PlayButtonReadsStop()) {
      if (Tape1.state == Stopped && PlaylistTarget == 119) {
        ResetPlayButton();
      }
      if (Tape2.state == Stopped && PlaylistTarget == 120) {
        ResetPlayButton();
      }
    }
  }
  if (CDAudioOn == 1) {
    WatchCdDrive();
  }
  // Changes another program made to the mixer reach the panel as notices.
  MixerPoll();
}

LResult OnWindowTimer(WindowHandle, unsigned, WParam, LParam) {
  Players.drawDeckLamps();
  return 0;
}

LResult OnMciNotify(WindowHandle, unsigned, WParam wParam, LParam lParam) {
  if (wParam != MCI_NOTIFY_SUCCESSFUL) {
    return 0;
  }
  const unsigned deviceId = LowWord(static_cast<std::uintptr_t>(lParam));
  if (deviceId == 0) {
    return 0;
  }
  if (deviceId == Midi.deviceId) {
    Players.midiEndOfPlay(deviceId);
  } else if (deviceId == Tape1.deviceId || deviceId == Tape2.deviceId) {
    Players.waveEndOfPlay(deviceId);
  } else if (deviceId == Cd.deviceId) {
    Players.cdEndOfTrack();
  }
  return 0;
}

void MciErrorBox(unsigned error) {
  char text[256];
  if (!mciGetErrorString(error, text, sizeof text)) {
    std::strcpy(text, "Unknow Error");
  }
  MessageBox(MainWindow, text, "MCI Error", MB_ICONWARNING);
}

std::size_t FileNameStart(const char* path) {
  std::size_t start = 0;
  for (std::size_t i = 0; path[i] != '\0'; ++i) {
    if (path[i] == '/' || path[i] == '\\') {
      start = i + 1;
    }
  }
  return start;
}

std::size_t ExtensionStart(const char* path, std::size_t start) {
  const std::size_t length = std::strlen(path);
  if (start >= length) {
    return start;
  }
  for (std::size_t i = start; i < length; ++i) {
    if (path[i] == '.') {
      return i + 1;
    }
  }
  return length;
}
