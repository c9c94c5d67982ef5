// SPDX-License-Identifier: GPL-3.0-or-later
// What a menu handle points to, for the menu files.
//
// Thread: UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window/menu.h"

struct MenuItem {
  std::string text;  // "&Open..."; empty for a separator
  unsigned commandId = 0;
  unsigned state = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED
  bool separator = false;
  std::unique_ptr<MenuObject> popup;
};

struct MenuObject {
  std::vector<MenuItem> items;
  MenuObject* owner = nullptr;  // the menu holding this one as a popup
};

namespace menu_internal {

// nullptr when the handle is not a live menu.
MenuObject* FromHandle(MenuHandle menu);
// The item by command (searching popups inside) or by position.
MenuItem* FindItem(MenuObject* menu, unsigned item, unsigned flags);
// Whether command is an enabled command item of the popup or of one inside it.
bool IsEnabledCommand(MenuObject* menu, unsigned command);

}  // namespace menu_internal
