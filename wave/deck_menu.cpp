// SPDX-License-Identifier: GPL-3.0-or-later
// The TAPE I and TAPE II menus from the OPEN marks, the items that only flip
// a deck's switch, and the choice of the deck the transport acts on.
#include "platform/window/gdi.h"
#include "platform/window/menu.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "wave/deck_display.h"
#include "wave/deck_drawing.h"
#include "wave/wave_commands.h"

namespace {

constexpr unsigned kDeckMenus = 186;

struct DeckMenu {
  int popup;  // position in menu 186
  unsigned autoRepeatItem;
  unsigned infoItem;
  int anchorX;  // the OPEN mark's outer bottom corner
  unsigned align;
};

// TAPE I's menu opens to the left of its mark, TAPE II's to the right, so
// neither covers the other deck.
constexpr DeckMenu kTape1MenuPlace{0, kTape1AutoRepeat, kTape1Info, 253, TPM_RIGHTALIGN};
constexpr DeckMenu kTape2MenuPlace{1, kTape2AutoRepeat, kTape2Info, 276, TPM_LEFTALIGN};
constexpr int kMenuAnchorY = 40;

}  // namespace

LResult ShowDeckMenu(WindowHandle, unsigned, WParam wParam, LParam) {
  const bool second = LowWord(wParam) == kTape2Menu;
  const DeckMenu& m = second ? kTape2MenuPlace : kTape1MenuPlace;
  const WaveDeck& deck = second ? Wave.tape2 : Wave.tape1;
  MenuHandle menu = LoadMenu(kDeckMenus);
  if (menu == nullptr) {
    return 0;
  }
  MenuHandle popup = GetSubMenu(menu, m.popup);
  if (popup != nullptr) {
    CheckMenuItem(popup, m.autoRepeatItem, MF_BYCOMMAND | (deck.autoRepeat == 1 ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(popup, m.infoItem, MF_BYCOMMAND | (deck.showInfo == 1 ? MF_CHECKED : MF_UNCHECKED));
    Point anchor{m.anchorX, Rack.top[RackPanel::Wave] + kMenuAnchorY};
    ClientToScreen(Rack.mainWindow, &anchor);
    TrackPopupMenu(popup, m.align | TPM_TOPALIGN | TPM_LEFTBUTTON, anchor.x, anchor.y, 0, Rack.mainWindow, nullptr);
  }
  DestroyMenu(menu);
  return 0;
}

LResult WaveAutoRepeat(WindowHandle, unsigned, WParam wParam, LParam) {
  WaveDeck& deck = LowWord(wParam) == kTape2AutoRepeat ? Wave.tape2 : Wave.tape1;
  deck.autoRepeat = 1 - deck.autoRepeat;
  return 0;
}

LResult ToggleDeckInfo(WindowHandle, unsigned, WParam wParam, LParam) {
  const unsigned command = LowWord(wParam);
  WaveDeck& deck = command == kTape2Info || command == kTape2Display ? Wave.tape2 : Wave.tape1;
  deck.showInfo = 1 - deck.showInfo;
  if (DcHandle dc = WavePanelDc(); dc != nullptr) {
    BlackenPanelRect(dc, deck.window);
    ReleaseWavePanelDc(dc);
  }
  DrawDeckInfo(deck);
  DrawDeckPosition(deck);
  return 0;
}

void SelectWaveDeck(const WaveDeck& deck) {
  Wave.SelectedWaveDeck = deck.deckNumber;
  DrawDeckLamps();
}

LResult SelectWaveDeckCommand(WindowHandle, unsigned, WParam wParam, LParam) {
  switch (LowWord(wParam)) {
    case kTape1Label:
      SelectWaveDeck(Wave.tape1);
      break;
    case kTape2Label:
      SelectWaveDeck(Wave.tape2);
      break;
    default:  // the TAPE I / TAPE II button: the deck that is not selected
      SelectWaveDeck(Wave.SelectedWaveDeck == 1 ? Wave.tape2 : Wave.tape1);
      break;
  }
  return 0;
}
