// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bitmaps the rack's tables ask for, with the sizes the tables give:
// the skinned buttons' up and down faces, and every other bitmap a panel
// draws by name or number.

#include <cstddef>

namespace described {

// Holds the expected bitmap numbers, names and sizes as constant tables, so that tests can check
// bitmaps against a list kept apart from the catalogue. One table pairs each button command with
// its raised and pressed face, the other lists single pictures with a note on their use. Sizes are
// in pixels at scale 1. The tables are inline constexpr, so several test files can include them.
struct ButtonFaces {
  int command;
  int up;
  int down;
  int width;
  int height;
};

// The columns are command, raised face, pressed face, width and height, and the one size holds for
// both faces. Commands are unique here but faces are not: 113 and 114 serve 7022, 7027 and 8005 to
// 8010. Both numbers are written out because the pressed face is not always the next one up: 5004
// has 156 and 160, and 8013 has 135 and 134.
inline constexpr ButtonFaces kButtons[] = {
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

// The catalogue test looks at name first and uses id only when name is null. A numbered entry
// therefore needs nullptr there, as an empty string would be looked up as a name and find nothing.
struct Picture {
  int id;            // 0 for a named one
  const char* name;  // nullptr for a numbered one
  int width;
  int height;
  // Shown in failure messages, so it has to tell the reader which picture is meant.
  const char* use;
};

// LED digit d is bitmap 990 + d, so 7 is 997, with the dash in front at 989. Bitmap 171 is also
// the raised face of command 7001, and its size, 26 by 27, has to be the same in both tables
// because the catalogue has one entry per number.
inline constexpr Picture kPictures[] = {
    {0, "ZIRMIXERBMP", 581, 110, "mixer panel"},
    {0, "ZIRMIDIBMP", 581, 50, "MIDI panel"},
    {0, "ZIRWAVEBMP", 581, 160, "wave panel"},
    {0, "ZIRCDPLYBMP", 581, 141, "CD panel"},
    {0, "ZIRFOOTBMP", 581, 9, "footer"},
    {0, "OEMLOGOBMP", 50, 35, "logo DORVEX"},
    {0, "HOLBRINBMP", 50, 35, "logo HOLBRIN"},
    {0, "NOLOGOBMP", 50, 35, "logo, all panels off"},
    {989, nullptr, 16, 23, "LED dash"},
    {990, nullptr, 16, 23, "LED 0"},
    {991, nullptr, 16, 23, "LED 1"},
    {992, nullptr, 16, 23, "LED 2"},
    {993, nullptr, 16, 23, "LED 3"},
    {994, nullptr, 16, 23, "LED 4"},
    {995, nullptr, 16, 23, "LED 5"},
    {996, nullptr, 16, 23, "LED 6"},
    {997, nullptr, 16, 23, "LED 7"},
    {998, nullptr, 16, 23, "LED 8"},
    {999, nullptr, 16, 23, "LED 9"},
    {128, nullptr, 16, 14, "play state playing"},
    {129, nullptr, 16, 14, "play state paused"},
    {139, nullptr, 16, 14, "play state blank"},
    {140, nullptr, 41, 9, "play mode normal"},
    {126, nullptr, 41, 9, "play mode random"},
    {125, nullptr, 41, 9, "play mode program"},
    {141, nullptr, 24, 11, "repeat off"},
    {138, nullptr, 24, 11, "repeat one"},
    {127, nullptr, 24, 11, "repeat all"},
    {247, nullptr, 59, 43, "reel frame 0"},
    {248, nullptr, 59, 43, "reel frame 1"},
    {249, nullptr, 59, 43, "reel frame 2"},
    {250, nullptr, 59, 43, "reel frame 3"},
    {187, nullptr, 9, 5, "deck lamp lit"},
    {188, nullptr, 9, 5, "deck lamp unlit"},
    {259, nullptr, 9, 5, "deck lamp standby"},
    {171, nullptr, 26, 27, "record face unlit"},
    {260, nullptr, 26, 27, "record face lit"},
    {235, nullptr, 235, 35, "MIDI display information view"},
    {236, nullptr, 235, 35, "MIDI display picture view"},
    {237, nullptr, 34, 17, "keyboard still"},
    {238, nullptr, 34, 17, "keyboard frame 1"},
    {239, nullptr, 34, 17, "keyboard frame 2"},
    {240, nullptr, 34, 17, "keyboard frame 3"},
    {241, nullptr, 34, 17, "keyboard frame 4"},
    {242, nullptr, 34, 17, "keyboard frame 5"},
    {243, nullptr, 34, 17, "keyboard frame 6"},
    {244, nullptr, 34, 17, "keyboard frame 7"},
    {189, nullptr, 35, 7, "MASTER label"},
    {190, nullptr, 35, 7, "MASTER label selected"},
    {191, nullptr, 22, 7, "MIDI label"},
    {192, nullptr, 22, 7, "MIDI label selected"},
    {193, nullptr, 23, 7, "WAVE label"},
    {194, nullptr, 23, 7, "WAVE label selected"},
    {195, nullptr, 11, 7, "CD label"},
    {196, nullptr, 11, 7, "CD label selected"},
    {197, nullptr, 23, 7, "LINE label"},
    {198, nullptr, 23, 7, "LINE label selected"},
    {199, nullptr, 17, 7, "MIC label"},
    {200, nullptr, 17, 7, "MIC label selected"},
    {201, nullptr, 13, 2, "MASTER segment lit"},
    {202, nullptr, 13, 2, "MASTER segment dark"},
    {203, nullptr, 13, 2, "MASTER segment muted"},
    {204, nullptr, 9, 2, "channel segment lit"},
    {205, nullptr, 9, 2, "channel segment dark"},
    {206, nullptr, 9, 2, "channel segment muted"},
    {210, nullptr, 3, 3, "mixer lamp off"},
    {212, nullptr, 3, 3, "mixer lamp on"},
    {231, nullptr, 46, 8, "balance scale"},
};

}  // namespace described
