#include "tools/skingen/rack_layout.h"

#include <iterator>

namespace skingen {
namespace {

static const UnitRow kUnits[] = {
    {Unit::Mixer, "ZIRMIXERBMP", 110},
    {Unit::Midi, "ZIRMIDIBMP", 50},
    {Unit::Wave, "ZIRWAVEBMP", 160},
    {Unit::Cd, "ZIRCDPLYBMP", 141},
    {Unit::Footer, "ZIRFOOTBMP", 9},
};
static_assert(std::size(kUnits) == std::size_t(Unit::Count));

static const KeySpot kKeys[] = {
    {Unit::Mixer, 4998, 27, 14, 28, 21, 144},
    {Unit::Mixer, 5002, 351, 56, 19, 19, 150},
    {Unit::Mixer, 5000, 351, 16, 19, 19, 154},
    {Unit::Mixer, 5001, 351, 36, 19, 19, 152},
    {Unit::Mixer, 5003, 351, 76, 19, 19, 164},
    {Unit::Mixer, 5004, 430, 14, 50, 25, 156},
    {Unit::Mixer, 5005, 430, 51, 50, 25, 157},
    {Unit::Mixer, 5006, 404, 18, 26, 54, 158},
    {Unit::Mixer, 5007, 480, 18, 26, 54, 159},
    {Unit::Mixer, 5008, 430, 81, 25, 18, 167},
    {Unit::Mixer, 5009, 455, 81, 25, 18, 169},
    {Unit::Mixer, 5010, 374, 76, 20, 20, 264},
    {Unit::Midi, 6002, 344, 13, 25, 27, 216},
    {Unit::Midi, 6003, 369, 13, 25, 27, 218},
    {Unit::Midi, 6004, 394, 13, 46, 27, 220},
    {Unit::Midi, 6005, 447, 13, 26, 27, 222},
    {Unit::Midi, 6006, 473, 13, 27, 27, 224},
    {Unit::Midi, 6007, 507, 13, 26, 27, 226},
    {Unit::Midi, 6008, 533, 13, 27, 27, 228},
    {Unit::Wave, 7001, 463, 119, 26, 27, 171},
    {Unit::Wave, 7002, 489, 119, 24, 27, 173},
    {Unit::Wave, 7003, 513, 119, 47, 27, 175},
    {Unit::Wave, 7004, 463, 96, 25, 18, 177},
    {Unit::Wave, 7005, 488, 96, 24, 18, 179},
    {Unit::Wave, 7006, 512, 96, 23, 18, 181},
    {Unit::Wave, 7007, 535, 96, 25, 18, 183},
    {Unit::Wave, 7022, 463, 67, 18, 15, 113},
    {Unit::Wave, 7027, 463, 45, 18, 15, 113},
    {Unit::Wave, 7028, 463, 13, 97, 27, 253},
    {Unit::Cd, 8001, 497, 105, 52, 23, 102},
    {Unit::Cd, 8002, 393, 105, 52, 23, 104},
    {Unit::Cd, 8003, 445, 105, 52, 23, 106},
    {Unit::Cd, 8004, 341, 105, 52, 23, 108},
    {Unit::Cd, 8005, 352, 76, 18, 15, 113},
    {Unit::Cd, 8006, 386, 76, 18, 15, 113},
    {Unit::Cd, 8007, 420, 76, 18, 15, 113},
    {Unit::Cd, 8008, 454, 76, 18, 15, 113},
    {Unit::Cd, 8009, 488, 76, 18, 15, 113},
    {Unit::Cd, 8010, 522, 76, 18, 15, 113},
    {Unit::Cd, 8011, 89, 105, 52, 23, 130},
    {Unit::Cd, 8012, 141, 105, 52, 23, 132},
    {Unit::Cd, 8013, 193, 105, 52, 23, 135},
    {Unit::Cd, 8014, 245, 105, 52, 23, 136},
};

static const TouchArea kTouch[] = {
    {Unit::Wave, 7020, 230, 23, 23, 17},
    {Unit::Wave, 7021, 276, 23, 23, 17},
    {Unit::Wave, 7023, 132, 58, 126, 43},
    {Unit::Wave, 7024, 271, 58, 126, 43},
    {Unit::Wave, 7025, 88, 117, 33, 15},
    {Unit::Wave, 7026, 408, 117, 33, 15},
    {Unit::Midi, 6001, 317, 13, 27, 27},
    {Unit::Midi, 6009, 73, 9, 235, 35},
};

}  // namespace

std::span<const UnitRow> Units() { return kUnits; }

int UnitHeight(Unit unit) { return kUnits[std::size_t(unit)].height; }

std::span<const KeySpot> KeySpots() { return kKeys; }

std::span<const TouchArea> TouchAreas() { return kTouch; }

QRect CloseKeyRect(int unitHeight) { return QRect(16, unitHeight - 40, 50, 31); }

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
