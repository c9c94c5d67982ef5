// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/rack_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "shell/rack_controls.h"

namespace skingen {
namespace {

// The units are the rack's panels, with the art and the height of their rows.
static_assert(std::size_t(Unit::Count) == kPanelCount);
consteval std::array<UnitRow, kPanelCount> UnitsOfPanels() {
  std::array<UnitRow, kPanelCount> units{};
  for (std::size_t i = 0; i < kPanelCount; ++i) {
    units[i] = UnitRow{Unit(i), kRackPanels[i].bitmap, kRackPanels[i].height};
  }
  return units;
}
constexpr std::array<UnitRow, kPanelCount> kUnits = UnitsOfPanels();

// The control tables hold the program's handlers; they are only read here at
// compile time, so the generator links none of them.
template <std::size_t N>
consteval std::size_t CountRows(const Control (&rows)[N], bool areas) {
  std::size_t n = 0;
  for (const Control& row : rows) {
    n += row.clickArea == areas ? 1 : 0;
  }
  return n;
}

// The table is a template argument because the size of the returned array depends on its contents,
// which a function parameter could not supply as a constant.
template <const auto& Rows>
consteval auto KeysOf(Unit unit) {
  std::array<KeySpot, CountRows(Rows, false)> keys{};
  std::size_t k = 0;
  for (const Control& row : Rows) {
    if (!row.clickArea) {
      keys[k++] = KeySpot{unit, int(row.command), row.x, row.y, row.width, row.height, int(row.up)};
    }
  }
  return keys;
}

template <const auto& Rows>
consteval auto AreasOf(Unit unit) {
  std::array<TouchArea, CountRows(Rows, true)> areas{};
  std::size_t k = 0;
  for (const Control& row : Rows) {
    if (row.clickArea) {
      areas[k++] = TouchArea{unit, int(row.command), row.x, row.y, row.width, row.height};
    }
  }
  return areas;
}

template <typename T, std::size_t... N>
consteval auto Join(const std::array<T, N>&... parts) {
  std::array<T, (N + ...)> all{};
  // The offset grows by each part's length: parts of 3 and 2 rows are copied to positions 0 and 3.
  std::size_t k = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + k), k += N), ...);
  return all;
}

// The close key stands on whichever unit is lowest; it has a place of its own.
constexpr auto kKeys = Join(KeysOf<kMixerControls>(Unit::Mixer), KeysOf<kMidiControls>(Unit::Midi),
                            KeysOf<kWaveControls>(Unit::Wave), KeysOf<kCdControls>(Unit::Cd));
constexpr auto kTouch = Join(AreasOf<kWaveControls>(Unit::Wave), AreasOf<kMidiControls>(Unit::Midi),
                             AreasOf<kCdControls>(Unit::Cd), AreasOf<kMixerControls>(Unit::Mixer));

// Takes the first footer row that is not a click area, so the close key must stay ahead of any
// other footer key.
constexpr KeySpot kCloseKey = KeysOf<kFooterControls>(Unit::Footer)[0];

}  // namespace

std::span<const UnitRow> Units() { return kUnits; }

int UnitHeight(Unit unit) { return kUnits[std::size_t(unit)].height; }

std::span<const KeySpot> KeySpots() { return kKeys; }

std::span<const TouchArea> TouchAreas() { return kTouch; }

// The row's y counts from the footer's top, which is the bottom edge of the unit above. With an
// offset of -40, a height of 140 gives y 100.
QRect CloseKeyRect(int unitHeight) {
  return QRect(kCloseKey.x, unitHeight + kCloseKey.y, kCloseKey.width, kCloseKey.height);
}

int CloseKeyUp() { return kCloseKey.upBitmap; }

// The result is relative to the key's own unit, and an unknown command gives an empty rectangle.
// Footer rows are not in kKeys, so the close key has to be asked for through CloseKeyRect.
QRect KeyRect(int command) {
  for (const KeySpot& k : kKeys) {
    if (k.command == command) return QRect(k.x, k.y, k.width, k.height);
  }
  return QRect();
}

QRect TouchRect(int command) {
  for (const TouchArea& t : kTouch) {
    if (t.command == command) return QRect(t.x, t.y, t.width, t.height);
  }
  return QRect();
}

}  // namespace skingen
