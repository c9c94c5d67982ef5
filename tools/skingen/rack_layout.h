// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where things sit on the rack's units: every key with its up face, the
// touch areas, and the close key's place at the foot of the lowest unit.
// They are read at compile time from the panels' control tables, the same
// rows the program places its buttons and tests its click areas by; the
// panels print a well under each key and a mark on each touch area from them.

#include <QRect>
#include <span>

namespace skingen {

enum class Unit { Mixer, Midi, Wave, Cd, Footer, Count };

struct UnitRow {
  Unit unit;
  const char* bitmap;
  int height;
};

std::span<const UnitRow> Units();
int UnitHeight(Unit unit);

struct KeySpot {
  Unit unit;
  int command;
  int x, y, width, height;  // y from the unit's top
  int upBitmap;
};

std::span<const KeySpot> KeySpots();

struct TouchArea {
  Unit unit;
  int command;
  int x, y, width, height;
};

std::span<const TouchArea> TouchAreas();

// The close key (command 4999) stands 40 pixels above the footer, at the
// lower left of whichever unit is lowest; every unit but the mixer keeps a
// well for it there.
QRect CloseKeyRect(int unitHeight);
int CloseKeyUp();

QRect KeyRect(int command);
QRect TouchRect(int command);

}  // namespace skingen
