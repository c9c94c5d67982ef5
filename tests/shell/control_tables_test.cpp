// SPDX-License-Identifier: GPL-3.0-or-later
// The panels' control tables against the rack's lists as published: the
// button places of each panel, the two keys outside the lists, the faces and
// sizes of every button, the click areas and the held buttons. Written out
// once here as data; the program and the skin generator read the tables.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/rack_controls.h"

namespace {

// A control's command id and its rectangle within the panel. Whole lists of these are compared, so
// the order of rows counts as much as their numbers.
struct Place {
  unsigned id;
  int x, y, width, height;
};

// The picture numbers of a button, released and pressed, with the size the button must have.
struct Face {
  unsigned id, up, down;
  int width, height;
};

// Button places, y from the panel's top, in list order. The minimise key
// leads the mixer's table and the close key is the footer's (40 above it).
const std::vector<Place> kMixerList = {
    {4998, 27, 14, 28, 21},  {5002, 351, 56, 19, 19}, {5000, 351, 16, 19, 19}, {5001, 351, 36, 19, 19},
    {5003, 351, 76, 19, 19}, {5004, 430, 14, 50, 25}, {5005, 430, 51, 50, 25}, {5006, 404, 18, 26, 54},
    {5007, 480, 18, 26, 54}, {5008, 430, 81, 25, 18}, {5009, 455, 81, 25, 18}, {5010, 374, 76, 20, 20},
};
// Keys within a group touch: 344 + 25 = 369 and 369 + 25 = 394. A gap of 7 parts the groups, as
// from 440 to 447.
const std::vector<Place> kMidiList = {
    {6002, 344, 13, 25, 27}, {6003, 369, 13, 25, 27}, {6004, 394, 13, 46, 27}, {6005, 447, 13, 26, 27},
    {6006, 473, 13, 27, 27}, {6007, 507, 13, 26, 27}, {6008, 533, 13, 27, 27},
};
// The two lower rows and the wide key at the top all end at 560: 513 + 47, 535 + 25 and 463 + 97.
// A changed width therefore moves its neighbours too.
const std::vector<Place> kWaveList = {
    {7001, 463, 119, 26, 27}, {7002, 489, 119, 24, 27}, {7003, 513, 119, 47, 27}, {7004, 463, 96, 25, 18},
    {7005, 488, 96, 24, 18},  {7006, 512, 96, 23, 18},  {7007, 535, 96, 25, 18},  {7022, 463, 67, 18, 15},
    {7027, 463, 45, 18, 15},  {7028, 463, 13, 97, 27},
};
// The ids do not run from left to right: 8004 is the leftmost of its group at 341 and 8001 the
// rightmost at 497. Sorting by position would break the comparison.
const std::vector<Place> kCdList = {
    {8001, 497, 105, 52, 23}, {8002, 393, 105, 52, 23}, {8003, 445, 105, 52, 23}, {8004, 341, 105, 52, 23},
    {8005, 352, 76, 18, 15},  {8006, 386, 76, 18, 15},  {8007, 420, 76, 18, 15},  {8008, 454, 76, 18, 15},
    {8009, 488, 76, 18, 15},  {8010, 522, 76, 18, 15},  {8011, 89, 105, 52, 23},  {8012, 141, 105, 52, 23},
    {8013, 193, 105, 52, 23}, {8014, 245, 105, 52, 23},
};
const std::vector<Place> kFooterList = {{4999, 16, -40, 50, 31}};

// The pressed picture cannot be worked out from the released one. Mostly it is the next number,
// but 5004 to 5007 lie four apart and 8013 has 135 released and 134 pressed. Pictures 113 and 114
// serve several small buttons.
const std::vector<Face> kFaces = {
    {5002, 150, 151, 19, 19}, {5000, 154, 155, 19, 19}, {5001, 152, 153, 19, 19}, {5003, 164, 165, 19, 19},
    {5004, 156, 160, 50, 25}, {5005, 157, 161, 50, 25}, {5006, 158, 162, 26, 54}, {5007, 159, 163, 26, 54},
    {5008, 167, 168, 25, 18}, {5009, 169, 170, 25, 18}, {5010, 264, 265, 20, 20}, {6002, 216, 217, 25, 27},
    {6003, 218, 219, 25, 27}, {6004, 220, 221, 46, 27}, {6005, 222, 223, 26, 27}, {6006, 224, 225, 27, 27},
    {6007, 226, 227, 26, 27}, {6008, 228, 229, 27, 27}, {7001, 171, 172, 26, 27}, {7002, 173, 174, 24, 27},
    {7003, 175, 176, 47, 27}, {7004, 177, 178, 25, 18}, {7005, 179, 180, 24, 18}, {7006, 181, 182, 23, 18},
    {7007, 183, 184, 25, 18}, {7022, 113, 114, 18, 15}, {7027, 113, 114, 18, 15}, {7028, 253, 254, 97, 27},
    {4999, 110, 111, 50, 31}, {8001, 102, 103, 52, 23}, {8002, 104, 105, 52, 23}, {8003, 106, 107, 52, 23},
    {8004, 108, 109, 52, 23}, {8005, 113, 114, 18, 15}, {8006, 113, 114, 18, 15}, {8007, 113, 114, 18, 15},
    {8008, 113, 114, 18, 15}, {8009, 113, 114, 18, 15}, {8010, 113, 114, 18, 15}, {8011, 130, 131, 52, 23},
    {8012, 132, 133, 52, 23}, {8013, 135, 134, 52, 23}, {8014, 136, 137, 52, 23}, {4998, 144, 145, 28, 21},
};

// Click areas per panel, in the order they are tested.
const std::vector<Place> kWaveAreas = {
    {7020, 230, 23, 23, 17},  {7021, 276, 23, 23, 17}, {7023, 132, 58, 126, 43},
    {7024, 271, 58, 126, 43}, {7025, 88, 117, 33, 15}, {7026, 408, 117, 33, 15},
};
const std::vector<Place> kMidiAreas = {{6001, 317, 13, 27, 27}, {6009, 73, 9, 235, 35}};

// The same ids appear in the command table's test, which checks that they have no row there; a
// change to one list needs the other changed as well.
const std::set<unsigned> kHeldButtons = {5006, 5007, 6005, 6006, 6007, 6008, 7004,
                                         7005, 7006, 7007, 8007, 8008, 8009, 8010};

// Picks either the click areas or the buttons out of a mixed table and keeps their order, which
// the comparison relies on.
std::vector<Place> PlacesOf(std::span<const Control> rows, bool areas) {
  std::vector<Place> places;
  for (const Control& r : rows) {
    if (r.clickArea == areas) {
      places.push_back({r.command, r.x, r.y, r.width, r.height});
    }
  }
  return places;
}

// Comparing two vectors of Place needs this operator. It takes in every field, so a single pixel
// of difference fails.
bool operator==(const Place& a, const Place& b) {
  return a.id == b.id && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// GoogleTest finds this by its name and parameter type, and a failure then reads "5002 at 351,56
// 19x19" instead of raw bytes.
void PrintTo(const Place& p, std::ostream* os) {
  *os << p.id << " at " << p.x << "," << p.y << " " << p.width << "x" << p.height;
}

// The span and the pointers only refer to tables and lists that live as long as the program;
// nothing is copied here.
struct PanelCase {
  const char* name;
  std::span<const Control> table;
  const std::vector<Place>* buttons;
  const std::vector<Place>* areas;
};

// Stands for a panel without click areas, so adding an area to such a panel's table fails the test
// until it is listed.
const std::vector<Place> kNone;

const PanelCase kPanels[] = {
    {"mixer", kMixerControls, &kMixerList, &kNone},    {"midi", kMidiControls, &kMidiList, &kMidiAreas},
    {"wave", kWaveControls, &kWaveList, &kWaveAreas},  {"cd", kCdControls, &kCdList, &kNone},
    {"footer", kFooterControls, &kFooterList, &kNone},
};

TEST(ControlTables, PlaceEachPanelsButtonsAndAreasAsListed) {
  for (const PanelCase& p : kPanels) {
    EXPECT_EQ(PlacesOf(p.table, false), *p.buttons) << p.name;
    EXPECT_EQ(PlacesOf(p.table, true), *p.areas) << p.name;
  }
}

TEST(ControlTables, GiveEveryButtonItsFacesAndSize) {
  // The loop over kFaces cannot notice a button that has no row there; comparing the totals does.
  std::size_t buttons = 0;
  for (const PanelParts& panel : kRackPanelParts) {
    for (const Control& r : panel.controls) {
      buttons += r.clickArea ? 0 : 1;
    }
  }
  EXPECT_EQ(buttons, kFaces.size());
  for (const Face& f : kFaces) {
    const Control* button = FindButton(f.id);
    ASSERT_NE(button, nullptr) << f.id;
    EXPECT_EQ(button->up, f.up) << f.id;
    EXPECT_EQ(button->down, f.down) << f.id;
    EXPECT_EQ(button->width, f.width) << f.id;
    EXPECT_EQ(button->height, f.height) << f.id;
  }
}

TEST(ControlTables, HeldButtonsHaveAStepAndEveryOtherControlACommand) {
  for (const PanelParts& panel : kRackPanelParts) {
    for (const Control& r : panel.controls) {
      // Exactly one of step and action must be set: a held button has a step and no action, every
      // other control the reverse.
      const bool held = kHeldButtons.count(r.command) != 0;
      EXPECT_EQ(r.step != nullptr, held) << r.command;
      EXPECT_EQ(r.action != nullptr, !held) << r.command;
      // A click area has no picture of its own, which both numbers show by being 0.
      if (r.clickArea) {
        EXPECT_EQ(r.up, 0u) << r.command;
        EXPECT_EQ(r.down, 0u) << r.command;
      }
      EXPECT_EQ(r.enhancementOnly, r.command == kEnhancement) << r.command;
    }
  }
}

}  // namespace
