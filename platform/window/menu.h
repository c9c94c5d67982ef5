// SPDX-License-Identifier: GPL-3.0-or-later
// Menus from the resource menus, and popup menus shown at a point.
//
// A menu loaded with LoadMenu holds one item per popup of its template; each
// popup (GetSubMenu) holds the template's items. Items are found by command
// identifier (MF_BYCOMMAND, searching popups inside too) or by position
// (MF_BYPOSITION). Item texts are UTF-8; "&" marks the mnemonic, "&&" shows
// one ampersand.
//
// TrackPopupMenu shows a popup at a screen point and waits for the user's
// choice while the program's queue keeps being dispatched; the chosen item is
// posted to the owner as WM_COMMAND (wParam: the command identifier, lParam 0),
// or returned with TPM_RETURNCMD. With a UiDriver installed (ui_driver.h) the
// driver chooses instead and nothing is shown.
//
// Thread: UI thread only.
// Ownership: a menu from LoadMenu or CreatePopupMenu belongs to the caller
// until DestroyMenu, which frees its popups too; a popup from GetSubMenu
// belongs to its menu (DestroyMenu refuses it) and is valid while that lives.
#pragma once

#include "platform/window/window.h"

struct MenuObject;
using MenuHandle = MenuObject*;

enum : unsigned {
  MF_BYCOMMAND = 0x0000,
  MF_BYPOSITION = 0x0400,
  MF_ENABLED = 0x0000,
  MF_GRAYED = 0x0001,
  MF_DISABLED = 0x0002,
  MF_UNCHECKED = 0x0000,
  MF_CHECKED = 0x0008,
  MF_STRING = 0x0000,
  MF_POPUP = 0x0010,
  MF_SEPARATOR = 0x0800,
};

// The answer of the item calls for an item that is not there.
constexpr unsigned kNoMenuItem = 0xFFFFFFFFu;

enum : unsigned {
  TPM_LEFTALIGN = 0x0000,    // the menu's left edge at x
  TPM_CENTERALIGN = 0x0004,  // centred on x
  TPM_RIGHTALIGN = 0x0008,   // the menu's right edge at x
  TPM_TOPALIGN = 0x0000,     // the menu's top at y
  TPM_VCENTERALIGN = 0x0010,
  TPM_BOTTOMALIGN = 0x0020,  // the menu's bottom at y
  TPM_LEFTBUTTON = 0x0000,
  TPM_RIGHTBUTTON = 0x0002,
  TPM_NONOTIFY = 0x0080,
  TPM_RETURNCMD = 0x0100,
};

// The menu of the resources with that identifier; nullptr when there is none.
MenuHandle LoadMenu(unsigned resourceId);
// An empty popup menu, for menus made in code.
MenuHandle CreatePopupMenu();
// Appends an item: MF_STRING (text, command), MF_SEPARATOR, or MF_POPUP with
// idOrPopup a popup menu (which the menu then owns). Flags may add
// MF_CHECKED, MF_GRAYED, MF_DISABLED.
bool AppendMenu(MenuHandle menu, unsigned flags, std::uintptr_t idOrPopup, const char* text);
// Frees a menu and its popups; false for a popup that belongs to a menu.
bool DestroyMenu(MenuHandle menu);
bool IsMenu(MenuHandle menu);

// The popup at that position; nullptr when the item there is no popup.
MenuHandle GetSubMenu(MenuHandle menu, int position);
int GetMenuItemCount(MenuHandle menu);  // -1 for a menu that is not one
// The command identifier at that position; kNoMenuItem for a popup or no item.
unsigned GetMenuItemID(MenuHandle menu, int position);

// flags: MF_CHECKED or MF_UNCHECKED, with MF_BYCOMMAND or MF_BYPOSITION.
// Returns the item's previous check state, or kNoMenuItem.
unsigned CheckMenuItem(MenuHandle menu, unsigned item, unsigned flags);
// flags: MF_ENABLED, MF_GRAYED or MF_DISABLED, with MF_BYCOMMAND or MF_BYPOSITION.
// Returns the previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or kNoMenuItem.
unsigned EnableMenuItem(MenuHandle menu, unsigned item, unsigned flags);
// The item's MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP and MF_SEPARATOR
// bits; kNoMenuItem when there is no such item.
unsigned GetMenuState(MenuHandle menu, unsigned item, unsigned flags);
// Copies the item's text (with its "&") cut to size - 1 bytes; returns the
// bytes copied, 0 for a separator or no item. A null buffer asks the length.
int GetMenuString(MenuHandle menu, unsigned item, char* buffer, int size, unsigned flags);

// Shows the popup with its corner at screen (x, y) as the alignment flags say
// (the menu moves inside the screen when it would leave it). excludeRect may
// be null; reserved must be 0. With TPM_RETURNCMD returns the chosen command
// (0 for none) and posts nothing; without, posts the choice to the owner and
// returns 1 (0 when the popup or the owner is not valid).
int TrackPopupMenu(MenuHandle popup, unsigned flags, int x, int y, int reserved, WindowHandle owner,
                   const Rect* excludeRect);
