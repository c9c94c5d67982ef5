// The main window's procedure does no work of its own: each message finds its
// handler in the message table, each command its handler in the command table.
#include "shell/dispatch.h"

#include "cd/cd_player.h"
#include "enhancement/enhancement.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/window/window.h"
#include "playlist/playlist_editor.h"
#include "shell/lifecycle.h"
#include "shell/rack_layout.h"
#include "shell/skin_buttons.h"
#include "shell/timer_tick.h"
#include "wave/wave_commands.h"

namespace {

LResult OnCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult OnLeftButtonDown(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult OnSystemKey(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

const MessageRow kMessageTable[] = {
    {WM_COMMAND, OnCommand},
    {WM_DRAWITEM, DrawSkinButton},
    {WM_DESTROY, OnDestroyRack},
    {WM_PAINT, PaintRack},
    {WM_CREATE, OnCreateRack},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_SYSKEYDOWN, OnSystemKey},
    {MM_MCINOTIFY, OnMciNotify},
    {WM_CLOSE, OnCloseRack},
    {WM_TIMER, OnWindowTimer},
    {MM_MIXM_CONTROL_CHANGE, OnMixerControlChange},
};
static_assert(sizeof kMessageTable / sizeof kMessageTable[0] == 11);

const CommandRow kCommandTable[] = {
    {103, OpenMediaFile},
    {104, CloseWaveDeckCommand},
    {105, OpenMediaFile},
    {106, CloseWaveDeckCommand},
    {107, NewRecordingCommand},
    {108, WaveAutoRepeat},
    {109, WaveAutoRepeat},
    {110, ToggleDeckInfo},
    {111, ToggleDeckInfo},
    {112, OpenMediaFile},
    {113, MidiClose},
    {114, MidiAutoRepeat},
    {115, ToggleMidiInfo},
    {116, SaveRecording},
    {119, ShowPlaylistEditor},
    {120, ShowPlaylistEditor},
    {121, ShowPlaylistEditor},
    {4998, MinimiseRack},
    {4999, OnCloseRack},
    {5000, PanelSwitch},
    {5001, PanelSwitch},
    {5002, PanelSwitch},
    {5003, MuteCommand},
    {5004, VolumeCommand},
    {5005, VolumeCommand},
    {5008, PreviousChannelCommand},
    {5009, NextChannelCommand},
    {5010, ShowEnhancementDialog},
    {6001, ShowMidiMenu},
    {6002, MidiStop},
    {6003, MidiPause},
    {6004, MidiPlayCommand},
    {6009, ToggleMidiInfo},
    {7001, ToggleRecord},
    {7002, StopWave},
    {7003, WavePlayCommand},
    {7020, ShowDeckMenu},
    {7021, ShowDeckMenu},
    {7022, SelectWaveDeckCommand},
    {7023, ToggleDeckInfo},
    {7024, ToggleDeckInfo},
    {7025, SelectWaveDeckCommand},
    {7026, SelectWaveDeckCommand},
    {7027, ShowRecordInputDialog},
    {7028, SyncRecord},
    {8001, CdPlay},
    {8002, CdStop},
    {8003, CdPause},
    {8004, CdEject},
    {8005, CdPrevious},
    {8006, CdNext},
    {8011, CdEditProgram},
    {8012, CdProgramMode},
    {8013, CdRandomMode},
    {8014, CdRepeatMode},
};
static_assert(sizeof kCommandTable / sizeof kCommandTable[0] == 55);

LResult OnCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  const unsigned commandId = LowWord(wParam);
  for (const CommandRow& row : kCommandTable) {
    if (row.commandId == commandId) {
      return row.handler(window, message, wParam, lParam);
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// A press outside every button: a click area's command, else a drag of the
// captionless window by the spot pressed.
LResult OnLeftButtonDown(WindowHandle window, unsigned, WParam, LParam lParam) {
  const auto packed = static_cast<std::uintptr_t>(lParam);
  const int x = static_cast<int>(LowWord(packed));
  const int y = static_cast<int>(HighWord(packed));
  if (const unsigned command = HitClickRegion(x, y); command != 0) {
    PostMessage(window, WM_COMMAND, command, 0);
  } else {
    DefWindowProc(window, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
  }
  return 0;
}

// Only Alt+F4 goes on; no other system key does anything.
LResult OnSystemKey(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (wParam == VK_F4) {
    return DefWindowProc(window, message, wParam, lParam);
  }
  return 0;
}

}  // namespace

const MessageRow* MessageTableRows(int* count) {
  *count = static_cast<int>(sizeof kMessageTable / sizeof kMessageTable[0]);
  return kMessageTable;
}

const CommandRow* CommandTableRows(int* count) {
  *count = static_cast<int>(sizeof kCommandTable / sizeof kCommandTable[0]);
  return kCommandTable;
}

LResult WndProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  for (const MessageRow& row : kMessageTable) {
    if (row.message == message) {
      return row.handler(window, message, wParam, lParam);
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}
