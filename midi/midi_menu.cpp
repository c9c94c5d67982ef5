// SPDX-License-Identifier: GPL-3.0-or-later
// The deck's popup menu, opened from the note symbol.
#include "midi/midi_deck.h"
#include "platform/window/menu.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"

namespace {

constexpr unsigned kMidiMenuResource = 230;
// The bottom-left corner of the note symbol: the menu opens right of and below it.
constexpr int kAnchorX = 317;
constexpr int kAnchorY = 40;

unsigned CheckFlag(int on) { return MF_BYCOMMAND | (on == 1 ? MF_CHECKED : MF_UNCHECKED); }

}  // namespace

LResult ShowMidiMenu(WindowHandle, unsigned, WParam, LParam) {
  MenuHandle menu = LoadMenu(kMidiMenuResource);
  if (menu == nullptr) {
    return 0;
  }
  MenuHandle popup = GetSubMenu(menu, 0);
  if (popup != nullptr) {
    CheckMenuItem(popup, kMidiAutoRepeat, CheckFlag(Midi.autoRepeat));
    CheckMenuItem(popup, kMidiInfo, CheckFlag(Midi.showInfo));
    Point anchor{kAnchorX, Rack.top[RackPanel::Midi] + kAnchorY};
    ClientToScreen(Rack.mainWindow, &anchor);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, anchor.x, anchor.y, 0, Rack.mainWindow, nullptr);
  }
  DestroyMenu(menu);
  return 0;
}
