// The clean copy of a song that the synthesizer's player reads.
#include <cassert>

#include "platform/media/midi_file.h"

namespace {

// Writes a song back out as a format 0 file with a single track. The track's bytes are built
// first, because its chunk header needs their length, and the file header is then put in front.
// Each event is a delta from the one before it followed by its message, so events must already be
// in tick order or the unsigned difference wraps.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutQuantity(std::vector<std::uint8_t>& out, std::uint32_t value) {
  assert(value <= 0x0FFFFFFF);
  std::uint8_t groups[4];
  int count = 0;
  // Groups come out lowest first and are written highest first, with the top bit set on all but
  // the last: 200 becomes 0x81 0x48. Zero still yields one byte.
  do {
    groups[count++] = value & 0x7Fu;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80u);
  out.push_back(groups[0]);
}

// A delta longer than a quantity can hold is carried by empty markers, which players pass over.
void PutDelta(std::vector<std::uint8_t>& out, std::uint32_t delta) {
  constexpr std::uint32_t kLongestQuantity = 0x0FFFFFFF;
  for (; delta > kLongestQuantity; delta -= kLongestQuantity) {
    PutQuantity(out, kLongestQuantity);
    out.insert(out.end(), {0xFF, 0x06, 0x00});
  }
  PutQuantity(out, delta);
}

void PutTempo(std::vector<std::uint8_t>& out, std::uint32_t tempo) {
  out.insert(out.end(), {0xFF, 0x51, 0x03});
  PutBig(out, tempo, 3);
}

}  // namespace

std::vector<std::uint8_t> WriteMidiFile(const MidiSong& song) {
  std::vector<std::uint8_t> track;
  track.reserve(song.events.size() * 4 + song.sysex.size() + 16);
  // An SMPTE song keeps its one fixed tempo as the first event.
  if (song.timeBase == MidiTimeBase::Smpte && !song.tempoMap.empty()) {
    PutQuantity(track, 0);
    PutTempo(track, song.tempoMap.front().tempo);
  }
  std::uint32_t tick = 0;
  for (const MidiEvent& event : song.events) {
    PutDelta(track, event.tick - tick);
    tick = event.tick;
    if (event.status < 0xF0u) {
      // The status is written each time, even when it repeats the last one.
      track.push_back(event.status);
      track.push_back(event.data1);
      const std::uint8_t kind = event.status & 0xF0u;
      if (kind != 0xC0u && kind != 0xD0u) track.push_back(event.data2);
    } else if (event.status == 0xF0u) {
      track.push_back(0xF0);
      PutQuantity(track, event.size);
      // For a system exclusive event, value is the offset of its bytes in song.sysex and size
      // their count.
      track.insert(track.end(), song.sysex.begin() + event.value, song.sysex.begin() + event.value + event.size);
    } else {
      PutTempo(track, event.value);
    }
  }
  // The end marker lies at endTick, which keeps any silence after the last event.
  PutDelta(track, song.endTick - tick);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  PutBig(file, song.ticksPerQuarter, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBig(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}
