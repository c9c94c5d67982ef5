// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rack_menu.h"

#include <string>

#include "platform/window/menu.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "shell/command_line.h"
#include "shell/skin_buttons.h"

namespace {

// The corner of the rack menu opened from the keyboard, in client pixels.
constexpr Point kKeyboardMenuCorner{8, 8};

void ShowRackMenu(WindowHandle window, Point at) {
  MenuHandle menu = LoadMenu(kRackMenuResource);
  if (menu == nullptr) return;
  if (MenuHandle popup = GetSubMenu(menu, 0); popup != nullptr) {
    // The point arrives in client pixels, while TrackPopupMenu takes screen pixels; only this
    // function's copy is changed.
    ClientToScreen(window, &at);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
  }
  // Runs whether or not a popup was found, and frees the popup with the menu that holds it, so it
  // must come after the tracking.
  DestroyMenu(menu);
}

}  // namespace

LResult OnRightButtonUp(WindowHandle window, unsigned, WParam, LParam lParam) {
  // The low word is x and the high word y, in client pixels: 0x00280064 gives x 100 and y 40.
  const auto packed = static_cast<std::uintptr_t>(lParam);
  const Point at{static_cast<int>(LowWord(packed)), static_cast<int>(HighWord(packed))};
  // A click area is a control painted on a panel, not a free spot.
  if (HitClickRegion(at.x, at.y) == 0) ShowRackMenu(window, at);
  return 0;
}

// The corner is fixed, so the click area test of the mouse path is not made here.
void ShowRackMenuFromKeyboard(WindowHandle window) { ShowRackMenu(window, kKeyboardMenuCorner); }

LResult ShowAboutBox(WindowHandle window, unsigned, WParam, LParam) {
  std::string version = VersionText();
  // One trailing newline is dropped so that the two newlines added next leave a single blank line;
  // the empty test comes first because back() needs a character.
  if (!version.empty() && version.back() == '\n') version.pop_back();
  const std::string text = version +
                           "\n\nA sound utility: a mixer, a MIDI player, two wave cassette decks and an audio CD "
                           "player in one rack.\n\nFree software under the GNU General Public License, version 3 "
                           "or later.";
  MessageBox(window, text.c_str(), "About JOV300 Sound Utility", MB_OK | MB_ICONINFORMATION);
  return 0;
}
