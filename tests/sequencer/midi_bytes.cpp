// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sequencer/midi_bytes.h"

#include <fstream>
#include <stdexcept>

// Turns numbers and events into the bytes of MIDI and RIFF files. Vlq, Big and Little32 encode
// numbers, Cat joins the pieces, and Chunk puts an id and a size before a body. The song functions
// nest these calls from the inside out, since a chunk's size is known only once its body is
// complete. Nothing is shared between calls; each returns a new buffer.
Bytes Vlq(std::uint32_t value) {
  Bytes groups;
  do {
    // Groups of seven bits go in front as they are cut from the low end, so 480 becomes 3, 96 and
    // then the bytes 0x83 0x60. Zero still yields one byte.
    groups.insert(groups.begin(), static_cast<std::uint8_t>(value & 0x7F));
    value >>= 7;
  } while (value != 0);
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) groups[i] |= 0x80;
  return groups;
}

Bytes Cat(std::initializer_list<Bytes> pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

namespace {

// Keeps only the lowest bytes of value, highest first: 500000 in three bytes is 07 A1 20.
Bytes Big(std::uint32_t value, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

Bytes Little32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

}  // namespace

Bytes Header(unsigned format, unsigned tracks, unsigned division) {
  return Cat({{'M', 'T', 'h', 'd', 0, 0, 0, 6}, Big(format, 2), Big(tracks, 2), Big(division, 2)});
}

// A given length is written even if it disagrees with the body, which lets a test declare 100
// bytes and supply fewer. The id needs at least four characters.
Bytes Chunk(const char* id, const Bytes& body, std::int64_t length) {
  const auto size = static_cast<std::uint32_t>(length < 0 ? static_cast<std::int64_t>(body.size()) : length);
  return Cat({Bytes(id, id + 4), Big(size, 4), body});
}

Bytes Track(const Bytes& events) { return Chunk("MTrk", events); }

Bytes TempoEvent(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
  return Cat({Vlq(delta), {0xFF, 0x51, 0x03}, Big(microsecondsPerQuarter, 3)});
}

Bytes EndOfTrack(std::uint32_t delta) { return Cat({Vlq(delta), {0xFF, 0x2F, 0x00}}); }

Bytes RiffMidi(const Bytes& midi) {
  const Bytes info = {'I', 'N', 'F', 'O', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, one pad byte
  const Bytes data = Cat({{'d', 'a', 't', 'a'}, Little32(static_cast<std::uint32_t>(midi.size())), midi});
  const Bytes body = Cat({{'R', 'M', 'I', 'D'}, info, data});
  // The RIFF size counts "RMID" and both chunks, but not the eight bytes before them.
  return Cat({{'R', 'I', 'F', 'F'}, Little32(static_cast<std::uint32_t>(body.size())), body});
}

Bytes TempoChangeSong() {
  const Bytes conductor = Cat({TempoEvent(0, 500000), TempoEvent(960, 250000), EndOfTrack(960)});
  const Bytes notes = Cat({
      {0x00, 0xC0, 0x00},     // piano
      {0x00, 0x90, 60, 100},  // C on
      Vlq(480),
      {60, 0},          // running status: C off
      {0x00, 64, 100},  // E on
      Vlq(480),
      {64, 0},          // E off at tick 960, where the tempo doubles
      {0x00, 67, 100},  // G on
      Vlq(480),
      {67, 0},
      {0x00, 72, 100},  // C on
      Vlq(480),
      {72, 0},  // off at tick 1920
      EndOfTrack(0),
  });
  return Cat({Header(1, 2, 480), Track(conductor), Track(notes)});
}

Bytes ChordSong(unsigned leadMs, unsigned ms) {
  // 120 beats a minute at 480 ticks a quarter: 0.96 ticks a millisecond, 24 ticks in 25 ms.
  const auto ticks = [](unsigned t) { return static_cast<std::uint32_t>(t * 24 / 25); };
  // Subtracting converted positions keeps rounding from adding up: 10 ms to 20 ms gives 19 - 9 =
  // 10 ticks. ms must not be less than leadMs, or the delta wraps.
  const Bytes events = Cat({
      {0x00, 0xC0, 0x00},
      Vlq(ticks(leadMs)),
      {0x90, 60, 110, 0x00, 64, 110, 0x00, 67, 110},
      Vlq(ticks(ms) - ticks(leadMs)),
      {0x80, 60, 0, 0x00, 64, 0, 0x00, 67, 0},
      EndOfTrack(0),
  });
  return Cat({Header(0, 1, 480), Track(events)});
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}
