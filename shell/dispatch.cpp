// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's procedure does no work of its own: each message finds its
// handler in the message table, each command its handler in the command table.
#include "shell/dispatch.h"

#include <iterator>

#include "devices/devices_dialog.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/window/window.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "shell/file_drop.h"
#include "shell/lifecycle.h"
#include "shell/media_keys.h"
#include "shell/open_media.h"
#include "shell/rack_controls.h"
#include "shell/rack_layout.h"
#include "shell/rack_menu.h"
#include "shell/skin_buttons.h"
#include "shell/timer_tick.h"
#include "wave/wave_commands.h"

namespace {

// Routes the main window's messages. WndProc looks each message up in the message table and leaves
// those without a row to DefWindowProc. WM_COMMAND goes on to OnCommand, which searches the menu
// commands first and then asks ControlAction for a control's handler. A mouse press on a click
// area comes back in as a posted WM_COMMAND, so it takes the same path as a button. The tables are
// constant and no state is kept here.
LResult OnCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult OnLeftButtonDown(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult OnSystemKey(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// WndProc stops at the first match, so a second row for the same message would never run.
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
    {WM_DROPFILES, OnDropFiles},
    {WM_RBUTTONUP, OnRightButtonUp},
};
// Adding or removing a row stops the build until this number is changed too.
static_assert(std::size(kMessageTable) == 13);

// The commands that no control carries: the popup menus' items. Every other
// command is a control's, in its panel's table.
const CommandRow kMenuCommands[] = {
    {kTape1Open, OpenMediaFile},
    {kTape1Close, CloseWaveDeckCommand},
    {kTape2Open, OpenMediaFile},
    {kTape2Close, CloseWaveDeckCommand},
    {kTape2New, NewRecordingCommand},
    {kTape1AutoRepeat, WaveAutoRepeat},
    {kTape2AutoRepeat, WaveAutoRepeat},
    {kTape1Info, ToggleDeckInfo},
    {kTape2Info, ToggleDeckInfo},
    {kMidiOpen, OpenMediaFile},
    {kMidiClose, MidiClose},
    {kMidiAutoRepeat, MidiAutoRepeat},
    {kMidiInfo, ToggleMidiInfo},
    {kTape2Save, SaveRecording},
    {kTape1Playlist, ShowPlaylistEditor},
    {kTape2Playlist, ShowPlaylistEditor},
    {kMidiPlaylist, ShowPlaylistEditor},
    {kRackDevices, ShowDevicesDialog},
    {kRackAbout, ShowAboutBox},
};
static_assert(std::size(kMenuCommands) == 19);

// A menu row wins over a control with the same number. The result may be null, which OnCommand
// tests for.
WindowProcedure CommandHandler(unsigned commandId) {
  for (const CommandRow& row : kMenuCommands) {
    if (row.commandId == commandId) {
      return row.handler;
    }
  }
  return ControlAction(commandId);
}

LResult OnCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  NoteUsedPlayer(wParam, lParam);
  LResult result = 0;
  // Only the low word of wParam is the command's number, so the high word must not take part in
  // the lookup.
  if (WindowProcedure handler = CommandHandler(LowWord(wParam)); handler != nullptr) {
    result = handler(window, message, wParam, lParam);
  } else {
    result = DefWindowProc(window, message, wParam, lParam);
  }
  // Runs after the handler, and on the default path too, so that it sees the state the command
  // left behind.
  RefreshMediaControls();
  return result;
}

// A press outside every button: a click area's command, else a drag of the
// captionless window by the spot pressed.
LResult OnLeftButtonDown(WindowHandle window, unsigned, WParam, LParam lParam) {
  // The position is packed with x in the low word and y in the high one: 0x006901F1 is x 497, y
  // 105.
  const auto packed = static_cast<std::uintptr_t>(lParam);
  const int x = static_cast<int>(LowWord(packed));
  const int y = static_cast<int>(HighWord(packed));
  if (const unsigned command = HitClickRegion(x, y); command != 0) {
    // Posted, not called: the command runs from the message queue after this handler has returned,
    // and passes through OnCommand like any other.
    PostMessage(window, WM_COMMAND, command, 0);
  } else {
    // Reports the press as one on a title bar, which makes the default procedure start moving the
    // window.
    DefWindowProc(window, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
  }
  return 0;
}

// Alt+F4 goes on, Shift+F10 opens the rack menu; no other system key does anything.
LResult OnSystemKey(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (wParam == VK_F4) {
    return DefWindowProc(window, message, wParam, lParam);
  }
  // F10 without Shift falls through to the 0 below and so never reaches the default procedure.
  if (wParam == VK_F10 && (lParam & kKeyShiftDown) != 0) {
    ShowRackMenuFromKeyboard(window);
  }
  return 0;
}

}  // namespace

// Writes through count without a test, so it must not be null. The rows are static and stay valid.
const MessageRow* MessageTableRows(int* count) {
  *count = static_cast<int>(std::size(kMessageTable));
  return kMessageTable;
}

std::vector<CommandRow> CommandTableRows() {
  std::vector<CommandRow> rows(std::begin(kMenuCommands), std::end(kMenuCommands));
  for (const PanelParts& panel : kRackPanelParts) {
    for (const Control& row : panel.controls) {
      // Controls that work while held have a step and no action, as kCdRewind does; they get no
      // row here.
      if (row.action != nullptr) {
        rows.push_back({row.command, row.action});
      }
    }
  }
  return rows;
}

LResult WndProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  for (const MessageRow& row : kMessageTable) {
    if (row.message == message) {
      return row.handler(window, message, wParam, lParam);
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}
