// SPDX-License-Identifier: GPL-3.0-or-later
// Popup menus: the deck menus (menu 186: TAPE I and TAPE II), the MIDI menu (230)
// and the rack menu of a right click on a free spot (300).
#include "resources/resource_tables.h"

namespace {

// Numbers are not shared between the three menus, so a number alone tells which deck is meant:
// Open is 103 here, 105 on TAPE II and 112 on the MIDI deck.
const MenuItemTemplate kTape1Items[] = {
    {"&Open...", 103}, {"&Close", 104}, {"&Auto repeat", 108}, {"Show &Information", 110}, {"&Playlist...", 119},
};

const MenuItemTemplate kTape2Items[] = {
    {"&New...", 107},      {"&Open...", 105},          {"&Save...", 116},     {"&Close", 106},
    {"&Auto repeat", 109}, {"Show &Information", 111}, {"&Playlist...", 120},
};

const MenuItemTemplate kMidiItems[] = {
    {"&Open...", 112}, {"&Close", 113}, {"&Auto repeat", 114}, {"Show &Information", 115}, {"&Playlist...", 121},
};

// Quit is the close key's command.
const MenuItemTemplate kRackItems[] = {
    {"&Devices...", 130}, {nullptr, 0}, {"&About JOV300 Sound Utility", 131}, {nullptr, 0}, {"&Quit", 4999},
};

template <unsigned N>
constexpr unsigned CountOf(const MenuItemTemplate (&)[N]) {
  return N;
}

const PopupTemplate kDeckPopups[] = {
    {"TAPE1MENU", kTape1Items, CountOf(kTape1Items)},
    {"TAPE2MENU", kTape2Items, CountOf(kTape2Items)},
};

const PopupTemplate kMidiPopups[] = {
    {"MIDI", kMidiItems, CountOf(kMidiItems)},
};

const PopupTemplate kRackPopups[] = {
    {"RACKMENU", kRackItems, CountOf(kRackItems)},
};

const MenuTemplate kMenus[] = {
    {186, kDeckPopups, 2},
    {230, kMidiPopups, 1},
    {300, kRackPopups, 1},
};

}  // namespace

// Gives the first row with this id, or nullptr when none matches.
const MenuTemplate* FindMenuTemplate(unsigned resourceId) {
  for (const MenuTemplate& m : kMenus) {
    if (m.resourceId == resourceId) {
      return &m;
    }
  }
  return nullptr;
}
