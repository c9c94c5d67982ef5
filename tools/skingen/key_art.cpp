// SPDX-License-Identifier: GPL-3.0-or-later
// The faces of every key of the rack, up and down, by resource id.

#include <array>

#include "tools/skingen/art.h"
#include "tools/skingen/key_face.h"

namespace skingen {
namespace {

// Lists the key faces and turns the list into the table that the rest of the tool looks up by id.
// ArtOf converts kKeys at compile time into BitmapArt entries that all share DrawKey and differ in
// id and row index. When an entry is drawn, DrawKey uses that index to find the row again and
// passes its state and look to DrawKeyFace. A new key therefore needs only a row in kKeys, besides
// its catalogue entry.
struct KeyRow {
  int id;
  // Has to be given for every row, as the id does not tell it: 104 is an up face and 134 a down
  // face.
  bool down;
  KeyLook look;
};

// The null text makes DrawKeyFace skip the lettering. With Symbol::None as well, the face stays
// bare, as for 113 and 114.
constexpr KeyLook Mark(Symbol symbol, double size, KeyTone tone = KeyTone::Plain) {
  return {symbol, size, nullptr, 0, tone};
}
constexpr KeyLook Word(const char* text, int pixels) { return {Symbol::None, 0, text, pixels, KeyTone::Plain}; }
// Whether the word lands beside the symbol or below it is not chosen here; DrawKeyFace decides
// from the proportions of the key.
constexpr KeyLook Both(Symbol symbol, double size, const char* text, int pixels, KeyTone tone = KeyTone::Plain) {
  return {symbol, size, text, pixels, tone};
}

// An up face and its down face carry the same look, so a change to one belongs in the other too.
// Their ids need not be neighbours: 156 goes with 160, and 135 is up while 134 is down. The lit
// record face 260 has no down row. No row holds a size, since a face fills whatever image it is
// given.
static constexpr KeyRow kKeys[] = {
    // CD transport and mode keys, 52 x 23.
    {102, false, Mark(Symbol::Play, 9)},
    {103, true, Mark(Symbol::Play, 9)},
    {104, false, Mark(Symbol::Stop, 9)},
    {105, true, Mark(Symbol::Stop, 9)},
    {106, false, Mark(Symbol::Pause, 9)},
    {107, true, Mark(Symbol::Pause, 9)},
    {108, false, Mark(Symbol::Eject, 9)},
    {109, true, Mark(Symbol::Eject, 9)},
    {130, false, Word("EDIT", 8)},
    {131, true, Word("EDIT", 8)},
    {132, false, Word("PROGRAM", 8)},
    {133, true, Word("PROGRAM", 8)},
    {135, false, Word("RANDOM", 8)},
    {134, true, Word("RANDOM", 8)},
    {136, false, Word("REPEAT", 8)},
    {137, true, Word("REPEAT", 8)},
    // The close key at the foot of the rack and the minimise key at its head.
    {110, false, Both(Symbol::Power, 11, "POWER", 7)},
    {111, true, Both(Symbol::Power, 11, "POWER", 7)},
    {144, false, Mark(Symbol::Minimise, 9)},
    {145, true, Mark(Symbol::Minimise, 9)},
    // The small key shared by several functions; the panel prints what each does.
    {113, false, Mark(Symbol::None, 0)},
    {114, true, Mark(Symbol::None, 0)},
    // Mixer panel.
    {150, false, Mark(Symbol::Disc, 10)},
    {151, true, Mark(Symbol::Disc, 10)},
    {152, false, Mark(Symbol::Wave, 9)},
    {153, true, Mark(Symbol::Wave, 9)},
    {154, false, Mark(Symbol::Note, 10)},
    {155, true, Mark(Symbol::Note, 10)},
    {164, false, Mark(Symbol::Mute, 10)},
    {165, true, Mark(Symbol::Mute, 10)},
    {156, false, Both(Symbol::Up, 6, "VOL", 8)},
    {160, true, Both(Symbol::Up, 6, "VOL", 8)},
    {157, false, Both(Symbol::Down, 6, "VOL", 8)},
    {161, true, Both(Symbol::Down, 6, "VOL", 8)},
    {158, false, Both(Symbol::Left, 10, "L", 8)},
    {162, true, Both(Symbol::Left, 10, "L", 8)},
    {159, false, Both(Symbol::Right, 10, "R", 8)},
    {163, true, Both(Symbol::Right, 10, "R", 8)},
    {167, false, Mark(Symbol::Left, 8)},
    {168, true, Mark(Symbol::Left, 8)},
    {169, false, Mark(Symbol::Right, 8)},
    {170, true, Mark(Symbol::Right, 8)},
    {264, false, Mark(Symbol::Surround, 11)},
    {265, true, Mark(Symbol::Surround, 11)},
    // MIDI deck, 27 high.
    {216, false, Mark(Symbol::Stop, 9)},
    {217, true, Mark(Symbol::Stop, 9)},
    {218, false, Mark(Symbol::Pause, 10)},
    {219, true, Mark(Symbol::Pause, 10)},
    {220, false, Mark(Symbol::Play, 11)},
    {221, true, Mark(Symbol::Play, 11)},
    {222, false, Mark(Symbol::Rewind, 9)},
    {223, true, Mark(Symbol::Rewind, 9)},
    {224, false, Mark(Symbol::Forward, 9)},
    {225, true, Mark(Symbol::Forward, 9)},
    {226, false, Mark(Symbol::Minus, 9)},
    {227, true, Mark(Symbol::Minus, 9)},
    {228, false, Mark(Symbol::Plus, 9)},
    {229, true, Mark(Symbol::Plus, 9)},
    // Wave decks.
    {171, false, Mark(Symbol::Record, 10, KeyTone::Record)},
    {172, true, Mark(Symbol::Record, 10, KeyTone::Record)},
    {260, false, Mark(Symbol::Record, 10, KeyTone::RecordLit)},
    {173, false, Mark(Symbol::Stop, 9)},
    {174, true, Mark(Symbol::Stop, 9)},
    {175, false, Mark(Symbol::PausePlay, 9)},
    {176, true, Mark(Symbol::PausePlay, 9)},
    {177, false, Mark(Symbol::Rewind, 8)},
    {178, true, Mark(Symbol::Rewind, 8)},
    {179, false, Mark(Symbol::Forward, 8)},
    {180, true, Mark(Symbol::Forward, 8)},
    {181, false, Mark(Symbol::Minus, 7)},
    {182, true, Mark(Symbol::Minus, 7)},
    {183, false, Mark(Symbol::Plus, 7)},
    {184, true, Mark(Symbol::Plus, 7)},
    {253, false, Both(Symbol::Record, 7, "SYNC.REC", 8, KeyTone::Record)},
    {254, true, Both(Symbol::Record, 7, "SYNC.REC", 8, KeyTone::Record)},
};

// Here row is a position in kKeys and not a resource id: row 2 is the face with id 104.
void DrawKey(QImage& image, int row) { DrawKeyFace(image, kKeys[row].down, kKeys[row].look); }

// BitmapArt passes a single int to its draw function, too little for a KeyLook, so the index of
// the row travels instead. N is deduced from the array, which keeps both tables the same length.
template <std::size_t N>
constexpr std::array<BitmapArt, N> ArtOf(const KeyRow (&rows)[N]) {
  std::array<BitmapArt, N> art{};
  // The second row, id 103, becomes {103, nullptr, DrawKey, 1}.
  for (std::size_t i = 0; i < N; ++i) art[i] = {rows[i].id, nullptr, DrawKey, int(i)};
  return art;
}

static constexpr auto kKeyArt = ArtOf(kKeys);

}  // namespace

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const BitmapArt> KeyArt() { return kKeyArt; }

}  // namespace skingen
