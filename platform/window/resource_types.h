// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of the program's resources that are data: dialog templates,
// menus, the string table. The resources folder holds the tables themselves;
// the window system builds dialogs and menus from them.
//
// Every table is static const data; nothing here owns memory.
#pragma once

#include <cstdint>

// ---- dialog templates ---------------------------------------------------------

enum class DialogItemKind {
  Static,          // left-aligned text
  StaticCentered,  // centred text
  GroupBox,
  PushButton,
  DefPushButton,
  RadioButton,      // the dialog procedure checks it (CheckRadioButton)
  AutoRadioButton,  // checks itself and clears its group
  CheckBox,
  AutoCheckBox,
  Edit,
  ListBox,
  ComboBox,
  Count
};

// Item styles (our values; only their meaning follows the original controls).
enum : unsigned {
  DS_GROUP = 0x00020000u,    // the item starts a group (radio buttons)
  DS_TABSTOP = 0x00010000u,  // the item takes part in Tab moves
  DS_DISABLED = 0x08000000u,
  DS_HIDDEN = 0x40000000u,       // created hidden
  ES_AUTOHSCROLL = 0x00000080u,  // edit: scrolls sideways
  ES_NUMBER = 0x00002000u,
  LBS_NOTIFY = 0x00000001u,       // list box: tells selection changes and double clicks
  LBS_SORT = 0x00000002u,         // list box: keeps its rows sorted (a combo box: CBS_SORT)
  LBS_MULTIPLESEL = 0x00000008u,  // list box: every click toggles a row
  LBS_EXTENDEDSEL = 0x00000800u,  // list box: shift/ctrl selection
  LBS_SCROLLBARS = 0x00200000u,
  CBS_DROPDOWNLIST = 0x00000003u,  // combo: a list without an edit field
  CBS_DROPDOWN = 0x00000002u,      // combo: with an edit field
  CBS_SORT = 0x00000100u,
  SS_PATHELLIPSIS = 0x00008000u,  // static: a text too long shows "..." in its middle
};

// Control identifier of items that have none of their own.
constexpr unsigned kNoControlId = 65535;

struct DialogItem {
  DialogItemKind kind;
  unsigned id;
  const char* text;
  int x, y, width, height;  // dialog units
  unsigned style;
};

struct DialogTemplate {
  unsigned resourceId;
  const char* title;
  const char* fontName;
  int fontPoints;
  int x, y, width, height;  // dialog units
  bool hasCaption;          // caption with system menu (close box)
  const DialogItem* items;
  unsigned itemCount;
};

// ---- menus ----------------------------------------------------------------------

struct MenuItemTemplate {
  const char* text;  // "&Open..."; nullptr for a separator
  unsigned commandId;
};

struct PopupTemplate {
  const char* name;  // "TAPE1MENU"
  const MenuItemTemplate* items;
  unsigned itemCount;
};

struct MenuTemplate {
  unsigned resourceId;
  const PopupTemplate* popups;
  unsigned popupCount;
};

// ---- strings ----------------------------------------------------------------------

struct StringEntry {
  unsigned id;
  const char* text;
};
