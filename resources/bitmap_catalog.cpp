// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/bitmap_catalog.h"

#include <strings.h>

namespace {

// Describes the rack's bitmaps in one constant table and answers lookups by number or by name with
// pointers into it. A found entry goes through BitmapKey to BitmapResourcePath, which gives the
// path of its embedded PNG; no picture is loaded here. The table is never written, so the pointers
// and the span stay valid for the whole run. An entry has either a name and id 0, or a positive id
// and a null name, and both lookups and the key rely on that split.
static const BitmapInfo kBitmaps[] = {
    // Panels of the rack, top to bottom, and the logo slot.
    {0, "ZIRMIXERBMP", 581, 110, "mixer panel"},
    {0, "ZIRMIDIBMP", 581, 50, "MIDI deck panel"},
    {0, "ZIRWAVEBMP", 581, 160, "double cassette (wave) deck panel"},
    {0, "ZIRCDPLYBMP", 581, 141, "CD player panel"},
    {0, "ZIRFOOTBMP", 581, 9, "footer strip"},
    {0, "OEMLOGOBMP", 50, 35, "logo plate DORVEX"},
    {0, "HOLBRINBMP", 50, 35, "logo plate HOLBRIN"},
    {0, "NOLOGOBMP", 50, 35, "blank logo plate"},
    {0, "JOVRACKICON", 64, 64, "program icon"},

    // CD panel keys.
    {102, nullptr, 52, 23, "CD play key, up"},
    {103, nullptr, 52, 23, "CD play key, down"},
    {104, nullptr, 52, 23, "CD stop key, up"},
    {105, nullptr, 52, 23, "CD stop key, down"},
    {106, nullptr, 52, 23, "CD pause key, up"},
    {107, nullptr, 52, 23, "CD pause key, down"},
    {108, nullptr, 52, 23, "CD eject key, up"},
    {109, nullptr, 52, 23, "CD eject key, down"},
    {110, nullptr, 50, 31, "power (close) key, up"},
    {111, nullptr, 50, 31, "power (close) key, down"},
    {113, nullptr, 18, 15, "small key without print, up"},
    {114, nullptr, 18, 15, "small key without print, down"},

    // CD display indicators.
    {125, nullptr, 41, 9, "play mode PROGRAM in a frame"},
    {126, nullptr, 41, 9, "play mode RANDOM in a frame"},
    {127, nullptr, 24, 11, "repeat all: a loop"},
    {128, nullptr, 16, 14, "play state: play triangle"},
    {129, nullptr, 16, 14, "play state: pause bars"},

    {130, nullptr, 52, 23, "CD EDIT key, up"},
    {131, nullptr, 52, 23, "CD EDIT key, down"},
    {132, nullptr, 52, 23, "CD PROGRAM key, up"},
    {133, nullptr, 52, 23, "CD PROGRAM key, down"},
    {134, nullptr, 52, 23, "CD RANDOM key, down"},
    {135, nullptr, 52, 23, "CD RANDOM key, up"},
    {136, nullptr, 52, 23, "CD REPEAT key, up"},
    {137, nullptr, 52, 23, "CD REPEAT key, down"},

    {138, nullptr, 24, 11, "repeat one: a loop with the figure 1"},
    {139, nullptr, 16, 14, "play state: blank"},
    {140, nullptr, 41, 9, "play mode: blank"},
    {141, nullptr, 24, 11, "repeat off: blank"},

    {144, nullptr, 28, 21, "minimise key, up"},
    {145, nullptr, 28, 21, "minimise key, down"},

    // Mixer panel keys.
    {150, nullptr, 19, 19, "CD panel switch, up"},
    {151, nullptr, 19, 19, "CD panel switch, down"},
    {152, nullptr, 19, 19, "wave panel switch, up"},
    {153, nullptr, 19, 19, "wave panel switch, down"},
    {154, nullptr, 19, 19, "MIDI panel switch, up"},
    {155, nullptr, 19, 19, "MIDI panel switch, down"},
    {156, nullptr, 50, 25, "mixer volume up key, up"},
    {157, nullptr, 50, 25, "mixer volume down key, up"},
    {158, nullptr, 26, 54, "mixer balance left key, up"},
    {159, nullptr, 26, 54, "mixer balance right key, up"},
    {160, nullptr, 50, 25, "mixer volume up key, down"},
    {161, nullptr, 50, 25, "mixer volume down key, down"},
    {162, nullptr, 26, 54, "mixer balance left key, down"},
    {163, nullptr, 26, 54, "mixer balance right key, down"},
    {164, nullptr, 19, 19, "mute key, up"},
    {165, nullptr, 19, 19, "mute key, down"},
    {167, nullptr, 25, 18, "previous channel key, up"},
    {168, nullptr, 25, 18, "previous channel key, down"},
    {169, nullptr, 25, 18, "next channel key, up"},
    {170, nullptr, 25, 18, "next channel key, down"},

    // Wave panel keys and lamps.
    {171, nullptr, 26, 27, "record key, up (unlit)"},
    {172, nullptr, 26, 27, "record key, down"},
    {173, nullptr, 24, 27, "wave stop key, up"},
    {174, nullptr, 24, 27, "wave stop key, down"},
    {175, nullptr, 47, 27, "wave pause/play key, up"},
    {176, nullptr, 47, 27, "wave pause/play key, down"},
    {177, nullptr, 25, 18, "wave rewind key, up"},
    {178, nullptr, 25, 18, "wave rewind key, down"},
    {179, nullptr, 24, 18, "wave fast forward key, up"},
    {180, nullptr, 24, 18, "wave fast forward key, down"},
    {181, nullptr, 23, 18, "wave volume down key, up"},
    {182, nullptr, 23, 18, "wave volume down key, down"},
    {183, nullptr, 25, 18, "wave volume up key, up"},
    {184, nullptr, 25, 18, "wave volume up key, down"},
    {187, nullptr, 9, 5, "deck lamp lit (green)"},
    {188, nullptr, 9, 5, "deck lamp unlit (dark)"},

    // Mixer channel labels: odd ids cyan as printed, even ids yellow (selected).
    {189, nullptr, 35, 7, "label MASTER, cyan"},
    {190, nullptr, 35, 7, "label MASTER, yellow"},
    {191, nullptr, 22, 7, "label MIDI, cyan"},
    {192, nullptr, 22, 7, "label MIDI, yellow"},
    {193, nullptr, 23, 7, "label WAVE, cyan"},
    {194, nullptr, 23, 7, "label WAVE, yellow"},
    {195, nullptr, 11, 7, "label CD, cyan"},
    {196, nullptr, 11, 7, "label CD, yellow"},
    {197, nullptr, 23, 7, "label LINE, cyan"},
    {198, nullptr, 23, 7, "label LINE, yellow"},
    {199, nullptr, 17, 7, "label MIC, cyan"},
    {200, nullptr, 17, 7, "label MIC, yellow"},

    // Mixer level segments: wide for MASTER, narrow for the other channels.
    {201, nullptr, 13, 2, "wide level segment lit (cyan)"},
    {202, nullptr, 13, 2, "wide level segment dark"},
    {203, nullptr, 13, 2, "wide level segment muted (grey)"},
    {204, nullptr, 9, 2, "narrow level segment lit (cyan)"},
    {205, nullptr, 9, 2, "narrow level segment dark"},
    {206, nullptr, 9, 2, "narrow level segment muted (grey)"},
    {210, nullptr, 3, 3, "mixer lamp off (grey)"},
    {212, nullptr, 3, 3, "mixer lamp on (red)"},

    // MIDI panel keys.
    {216, nullptr, 25, 27, "MIDI stop key, up"},
    {217, nullptr, 25, 27, "MIDI stop key, down"},
    {218, nullptr, 25, 27, "MIDI pause key, up"},
    {219, nullptr, 25, 27, "MIDI pause key, down"},
    {220, nullptr, 46, 27, "MIDI play key, up"},
    {221, nullptr, 46, 27, "MIDI play key, down"},
    {222, nullptr, 26, 27, "MIDI rewind key, up"},
    {223, nullptr, 26, 27, "MIDI rewind key, down"},
    {224, nullptr, 27, 27, "MIDI fast forward key, up"},
    {225, nullptr, 27, 27, "MIDI fast forward key, down"},
    {226, nullptr, 26, 27, "MIDI volume down key, up"},
    {227, nullptr, 26, 27, "MIDI volume down key, down"},
    {228, nullptr, 27, 27, "MIDI volume up key, up"},
    {229, nullptr, 27, 27, "MIDI volume up key, down"},

    {231, nullptr, 46, 8, "balance scale with centre tick"},

    // MIDI display.
    {235, nullptr, 235, 35, "MIDI display, information view (black frame)"},
    {236, nullptr, 235, 35, "MIDI display, picture view (MIDI on grey)"},
    {237, nullptr, 34, 17, "keyboard, still"},
    {238, nullptr, 34, 17, "keyboard, animation frame 1"},
    {239, nullptr, 34, 17, "keyboard, animation frame 2"},
    {240, nullptr, 34, 17, "keyboard, animation frame 3"},
    {241, nullptr, 34, 17, "keyboard, animation frame 4"},
    {242, nullptr, 34, 17, "keyboard, animation frame 5"},
    {243, nullptr, 34, 17, "keyboard, animation frame 6"},
    {244, nullptr, 34, 17, "keyboard, animation frame 7"},

    // Wave deck reels, sync key, standby lamp, lit record face.
    {247, nullptr, 59, 43, "tape reel, frame 0"},
    {248, nullptr, 59, 43, "tape reel, frame 1"},
    {249, nullptr, 59, 43, "tape reel, frame 2"},
    {250, nullptr, 59, 43, "tape reel, frame 3"},
    {253, nullptr, 97, 27, "SYNC.REC key, up"},
    {254, nullptr, 97, 27, "SYNC.REC key, down"},
    {259, nullptr, 9, 5, "deck lamp standby (red)"},
    {260, nullptr, 26, 27, "record key, lit"},

    {264, nullptr, 20, 20, "sound enhancement key, up"},
    {265, nullptr, 20, 20, "sound enhancement key, down"},

    // CD LED digits.
    {989, nullptr, 16, 23, "LED dash (middle segment lit)"},
    {990, nullptr, 16, 23, "LED digit 0"},
    {991, nullptr, 16, 23, "LED digit 1"},
    {992, nullptr, 16, 23, "LED digit 2"},
    {993, nullptr, 16, 23, "LED digit 3"},
    {994, nullptr, 16, 23, "LED digit 4"},
    {995, nullptr, 16, 23, "LED digit 5"},
    {996, nullptr, 16, 23, "LED digit 6"},
    {997, nullptr, 16, 23, "LED digit 7"},
    {998, nullptr, 16, 23, "LED digit 8"},
    {999, nullptr, 16, 23, "LED digit 9"},
};

}  // namespace

// Looks a numbered bitmap up by a scan of the table. Take ids from the table rather than from a
// pattern: the CD play key has its up face at 102 and its down face at 103, but RANDOM has down at
// 134 and up at 135, and the mixer's volume up key pairs 156 with 160.
const BitmapInfo* FindBitmapInfo(int id) {
  // Named entries all carry id 0, so without this test a search for 0 would match the first of
  // them, the mixer panel, instead of failing.
  if (id <= 0) return nullptr;
  // The loop variable must stay a reference: the address returned below has to be that of the
  // table's entry, not of a copy that ends with the loop.
  for (const BitmapInfo& info : kBitmaps) {
    if (info.id == id) return &info;
  }
  // The ids have gaps, so a number inside the range can still end here: 111 and 113 exist, 112
  // does not.
  return nullptr;
}

// Resource names match without regard to letter case, as resource loaders do.
const BitmapInfo* FindBitmapInfo(const char* name) {
  // A null name is answered as not found, since strcasecmp must not be given a null pointer.
  if (name == nullptr) return nullptr;
  for (const BitmapInfo& info : kBitmaps) {
    // Numbered entries have no name and must be skipped before the comparison. The returned entry
    // carries the table's own spelling, so a search for "zirmidibmp" leads on to the key
    // "ZIRMIDIBMP" and to the path spelled that way.
    if (info.name != nullptr && strcasecmp(info.name, name) == 0) return &info;
  }
  return nullptr;
}

// The span refers to the table itself and copies nothing. Its length follows the array, so a new
// entry is included without a count to update.
std::span<const BitmapInfo> AllBitmaps() { return kBitmaps; }

// The name decides the form of the key, not the id: a named entry's id is 0 and would give the
// same key "0" for all of them. The string is a copy that the caller owns.
std::string BitmapKey(const BitmapInfo& info) {
  return info.name != nullptr ? std::string(info.name) : std::to_string(info.id);
}

// Passes a string and a scale, which selects the overload below and not this function again. Entry
// 150 becomes the key "150" and, at scale 1, ":/bitmaps/150.png".
std::string BitmapResourcePath(const BitmapInfo& info) { return BitmapResourcePath(BitmapKey(info), 1); }

// Takes the key as it is and does not check it against the catalogue, so an unknown key still
// yields a path. Letter case is kept too; use a key from BitmapKey to get the catalogue's
// spelling.
std::string BitmapResourcePath(const std::string& key, int scale) {
  return ":/bitmaps/" + key + (scale > 1 ? "@" + std::to_string(scale) + "x" : std::string()) + ".png";
}
