// SPDX-License-Identifier: GPL-3.0-or-later
// The tick's duties in order: the held button, a CD drive chosen while a disc
// played, the MIDI and wave positions, the playlist editor's Play button, the
// CD drive, the mixer, the desktop's media controls.
#include "shell/timer_tick.h"

#include <cstdlib>
#include <cstring>

#include "cd/cd_player.h"
#include "devices/device_changes.h"
#include "midi/midi_deck.h"
#include "platform/mci/mci.h"
#include "platform/mixerdev/mixer.h"
#include "platform/window/dialog.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/media_keys.h"
#include "shell/player_calls.h"
#include "shell/rack_panels.h"
#include "shell/shell_state.h"
#include "wave/wave_commands.h"

namespace {

constexpr unsigned kPlaylistPlayButton = 1039;

bool PlayButtonReadsStop() {
  if (Playlist.PlaylistDialog == nullptr) {
    return false;
  }
  char text[32];
  GetDlgItemText(Playlist.PlaylistDialog, kPlaylistPlayButton, text, sizeof text);
  return std::strcmp(text, "Sto&p") == 0;
}

void ResetPlayButton() { SetDlgItemText(Playlist.PlaylistDialog, kPlaylistPlayButton, "&Play"); }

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

void TickMidiPanel() {
  if (Midi.state == Playing) {
    Players.drawMidiPosition();
  }
  if (PlayButtonReadsStop() && Midi.state == Stopped && Playlist.PlaylistTarget == kMidiPlaylist) {
    ResetPlayButton();
  }
}

void TickWavePanel() {
  if (Wave.tape1.state == Playing) {
    Players.drawDeckPosition(Wave.tape1);
  }
  if (Wave.tape2.state == Playing || Wave.tape2.state == Recording) {
    Players.drawDeckPosition(Wave.tape2);
  }
  if (PlayButtonReadsStop()) {
    if (Wave.tape1.state == Stopped && Playlist.PlaylistTarget == kTape1Playlist) {
      ResetPlayButton();
    }
    if (Wave.tape2.state == Stopped && Playlist.PlaylistTarget == kTape2Playlist) {
      ResetPlayButton();
    }
  }
}

void TickCdPanel() { WatchCdDrive(); }

void RackTimerProc(WindowHandle, unsigned, std::uintptr_t, std::uint32_t) {
  if (Shell.HeldButton.active == 1) {
    Players.runHeldRepeat();
  }
  // A CD drive chosen in the Devices dialog while a disc played, whether the panel shows or not.
  ApplyPendingCdDrive();
  for (const PanelParts& parts : kRackPanelParts) {
    if (parts.tick != nullptr && PanelShown(parts.panel)) {
      parts.tick();
    }
  }
  // Changes another program made to the mixer reach the panel as notices.
  MixerPoll();
  RefreshMediaControls();
}

LResult OnWindowTimer(WindowHandle, unsigned, WParam, LParam) {
  Players.drawDeckLamps();
  return 0;
}

LResult OnMciNotify(WindowHandle, unsigned, WParam wParam, LParam lParam) {
  const unsigned deviceId = LowWord(static_cast<std::uintptr_t>(lParam));
  if (deviceId == 0) {
    return 0;
  }
  // A disc that could not be read on stops the player, which must show it.
  if (wParam == MCI_NOTIFY_FAILURE && deviceId == Cd.deviceId) {
    Players.cdPlayFailed();
    return 0;
  }
  // A recording the device had to stop (its sound could not be stored).
  if (wParam == MCI_NOTIFY_FAILURE && deviceId == Wave.tape2.deviceId && Wave.tape2.state == Recording) {
    Players.waveRecordingFailed();
    return 0;
  }
  if (wParam != MCI_NOTIFY_SUCCESSFUL) {
    return 0;
  }
  if (deviceId == Midi.deviceId) {
    Players.midiEndOfPlay(deviceId);
  } else if (deviceId == Wave.tape1.deviceId || deviceId == Wave.tape2.deviceId) {
    Players.waveEndOfPlay(deviceId);
  } else if (deviceId == Cd.deviceId) {
    Players.cdEndOfTrack();
  }
  return 0;
}
