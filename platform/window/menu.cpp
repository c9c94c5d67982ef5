// SPDX-License-Identifier: GPL-3.0-or-later
// Menus as data: loading from the resource templates, items by command or
// position, check marks, enabling, reading items back.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/window/internal/menu_object.h"
#include "platform/window/resource_lookup.h"

namespace {

// Keeps menus as trees of plain data: a MenuObject holds items, and an item may own a further
// MenuObject as its popup. A handle is the object's address, so one set of live menus, shared by
// the calls here, decides whether a handle may be used. The calls that make menus enter them in
// the set, and DestroyMenu takes a whole tree out before freeing it. The item calls turn the
// handle into an object, find the item by command or position, then read or change it in place.
std::unordered_set<MenuObject*>& LiveMenus() {
  static std::unordered_set<MenuObject*> live;
  return live;
}

// Goes down into the popups too, so that what GetSubMenu returns passes FromHandle like its
// parent.
void Register(MenuObject* menu) {
  LiveMenus().insert(menu);
  for (MenuItem& item : menu->items) {
    if (item.popup != nullptr) {
      Register(item.popup.get());
    }
  }
}

// Must run while the tree still exists, since it walks the items to reach the popups; otherwise
// their addresses would stay in the set after the delete.
void Unregister(MenuObject* menu) {
  for (MenuItem& item : menu->items) {
    if (item.popup != nullptr) {
      Unregister(item.popup.get());
    }
  }
  LiveMenus().erase(menu);
}

// The bits an item stores. Popup and separator are left out because GetMenuState works them out
// from the item's own fields.
constexpr unsigned kStateBits = MF_CHECKED | MF_GRAYED | MF_DISABLED;

}  // namespace

// Looks the address up without reading through it; null is not in the set and gives nullptr.
MenuObject* menu_internal::FromHandle(MenuHandle menu) { return LiveMenus().count(menu) != 0 ? menu : nullptr; }

// Accepts null, so callers can pass FromHandle's result straight in. The result points into the
// items vector, so a later append to that menu may invalidate it.
MenuItem* menu_internal::FindItem(MenuObject* menu, unsigned item, unsigned flags) {
  if (menu == nullptr) {
    return nullptr;
  }
  // A position counts this menu's own items only, popups and separators included.
  if ((flags & MF_BYPOSITION) != 0) {
    return item < menu->items.size() ? &menu->items[item] : nullptr;
  }
  // Depth first in item order, so with duplicate commands the first one met wins. An item holding
  // a popup is searched but does not match itself.
  for (MenuItem& entry : menu->items) {
    if (entry.popup != nullptr) {
      if (MenuItem* inner = FindItem(entry.popup.get(), item, flags); inner != nullptr) {
        return inner;
      }
    } else if (!entry.separator && entry.commandId == item) {
      return &entry;
    }
  }
  return nullptr;
}

bool menu_internal::IsEnabledCommand(MenuObject* menu, unsigned command) {
  const MenuItem* item = FindItem(menu, command, MF_BYCOMMAND);
  return item != nullptr && (item->state & (MF_GRAYED | MF_DISABLED)) == 0;
}

MenuHandle LoadMenu(unsigned resourceId) {
  const MenuTemplate* menuTemplate = LookUpMenuTemplate(resourceId);
  if (menuTemplate == nullptr) {
    return nullptr;
  }
  auto* menu = new MenuObject();
  for (unsigned p = 0; p < menuTemplate->popupCount; ++p) {
    const PopupTemplate& popupTemplate = menuTemplate->popups[p];
    auto popup = std::make_unique<MenuObject>();
    popup->owner = menu;
    for (unsigned i = 0; i < popupTemplate.itemCount; ++i) {
      const MenuItemTemplate& itemTemplate = popupTemplate.items[i];
      MenuItem item;
      item.separator = itemTemplate.text == nullptr;
      item.text = itemTemplate.text != nullptr ? itemTemplate.text : "";
      item.commandId = itemTemplate.commandId;
      popup->items.push_back(std::move(item));
    }
    MenuItem holder;
    holder.text = popupTemplate.name != nullptr ? popupTemplate.name : "";
    holder.popup = std::move(popup);
    // Moves only the pointer to the popup; the MenuObject keeps its address, which is its handle.
    menu->items.push_back(std::move(holder));
  }
  // Comes after the loop because Register enters only the popups it finds at that moment.
  Register(menu);
  return menu;
}

MenuHandle CreatePopupMenu() {
  auto* menu = new MenuObject();
  Register(menu);
  return menu;
}

bool AppendMenu(MenuHandle handle, unsigned flags, std::uintptr_t idOrPopup, const char* text) {
  MenuObject* menu = menu_internal::FromHandle(handle);
  if (menu == nullptr) {
    return false;
  }
  MenuItem item;
  item.state = flags & kStateBits;
  if ((flags & MF_SEPARATOR) != 0) {
    item.separator = true;
  } else if ((flags & MF_POPUP) != 0) {
    MenuObject* popup = menu_internal::FromHandle(reinterpret_cast<MenuHandle>(idOrPopup));
    // A popup has one owner, and a menu cannot hold itself.
    if (popup == nullptr || popup->owner != nullptr || popup == menu) {
      return false;
    }
    // The popup was registered when it was made, so it needs no new entry. With an owner set,
    // DestroyMenu refuses it; the item's unique_ptr frees it instead.
    popup->owner = menu;
    item.popup.reset(popup);
    item.text = text != nullptr ? text : "";
  } else {
    item.commandId = static_cast<unsigned>(idOrPopup);
    item.text = text != nullptr ? text : "";
  }
  menu->items.push_back(std::move(item));
  return true;
}

bool DestroyMenu(MenuHandle handle) {
  MenuObject* menu = menu_internal::FromHandle(handle);
  if (menu == nullptr || menu->owner != nullptr) {
    return false;
  }
  Unregister(menu);
  delete menu;
  return true;
}

bool IsMenu(MenuHandle menu) { return menu_internal::FromHandle(menu) != nullptr; }

MenuHandle GetSubMenu(MenuHandle handle, int position) {
  MenuObject* menu = menu_internal::FromHandle(handle);
  if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) {
    return nullptr;
  }
  return menu->items[static_cast<std::size_t>(position)].popup.get();
}

int GetMenuItemCount(MenuHandle handle) {
  MenuObject* menu = menu_internal::FromHandle(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

unsigned GetMenuItemID(MenuHandle handle, int position) {
  MenuObject* menu = menu_internal::FromHandle(handle);
  if (menu == nullptr || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) {
    return kNoMenuItem;
  }
  const MenuItem& item = menu->items[static_cast<std::size_t>(position)];
  // A separator made by AppendMenu answers 0 here, as its commandId is left at the default.
  return item.popup != nullptr ? kNoMenuItem : item.commandId;
}

unsigned CheckMenuItem(MenuHandle handle, unsigned item, unsigned flags) {
  MenuItem* entry = menu_internal::FindItem(menu_internal::FromHandle(handle), item, flags);
  if (entry == nullptr) {
    return kNoMenuItem;
  }
  const unsigned previous = entry->state & MF_CHECKED;
  // Only the check bit is replaced: a checked, grayed item (0x0009) given MF_UNCHECKED becomes
  // 0x0001, and the call returns 0x0008.
  entry->state = (entry->state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

unsigned EnableMenuItem(MenuHandle handle, unsigned item, unsigned flags) {
  MenuItem* entry = menu_internal::FindItem(menu_internal::FromHandle(handle), item, flags);
  if (entry == nullptr) {
    return kNoMenuItem;
  }
  const unsigned previous = entry->state & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is 0, so passing it simply clears both bits: 0x0009 becomes 0x0008, still checked,
  // and the call returns 0x0001.
  entry->state = (entry->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

unsigned GetMenuState(MenuHandle handle, unsigned item, unsigned flags) {
  MenuItem* entry = menu_internal::FindItem(menu_internal::FromHandle(handle), item, flags);
  if (entry == nullptr) {
    return kNoMenuItem;
  }
  return (entry->state & kStateBits) | (entry->popup != nullptr ? MF_POPUP : 0u) |
         (entry->separator ? MF_SEPARATOR : 0u);
}

int GetMenuString(MenuHandle handle, unsigned item, char* buffer, int size, unsigned flags) {
  MenuItem* entry = menu_internal::FindItem(menu_internal::FromHandle(handle), item, flags);
  if (entry == nullptr || entry->separator) {
    if (buffer != nullptr && size > 0) {
      buffer[0] = '\0';
    }
    return 0;
  }
  if (buffer == nullptr) {
    return static_cast<int>(entry->text.size());
  }
  if (size <= 0) {
    return 0;
  }
  // One byte is kept for the terminating zero.
  std::size_t n = std::min(entry->text.size(), static_cast<std::size_t>(size - 1));
  // A cut must not split a UTF-8 character, so it moves back while the first byte left out is a
  // continuation byte (10xxxxxx). "Café" has 5 bytes; with size 5, n starts at 4, text[4] is the
  // second byte of "é", and n drops to 3, leaving "Caf".
  while (n > 0 && n < entry->text.size() && (static_cast<unsigned char>(entry->text[n]) & 0xC0u) == 0x80u) {
    --n;
  }
  std::memcpy(buffer, entry->text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
