// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the MIDI file reader, plain or in a RIFF container.
//
// Besides not crashing, a song it reads must hold together: events in time
// order within the song and its system exclusive bytes, a length a position
// can name, times that convert back no later than they were, and a start
// state for a play from the middle that holds no note.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/midi_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSong(const MidiSong& song) {
  Check(song.ticksPerQuarter > 0 && song.ticksPerQuarter <= 0x7FFF);
  Check(MidiSongMilliseconds(song) <= kMaxMidiMilliseconds);
  Check(!song.tempoMap.empty() && song.tempoMap.front().tick == 0);
  std::uint32_t last = 0;
  for (const MidiEvent& event : song.events) {
    Check(event.tick >= last && event.tick <= song.endTick);
    last = event.tick;
    if (event.status == 0xF0) Check(event.value <= song.sysex.size() && event.size <= song.sysex.size() - event.value);
  }
  for (std::uint32_t tick : {0u, song.endTick / 3, song.endTick / 2, song.endTick}) {
    const std::uint64_t microseconds = MidiTickToMicroseconds(song, tick);
    Check(MidiMicrosecondsToTick(song, microseconds) <= tick);
    Check(MidiTickToMicroseconds(song, tick / 2) <= microseconds);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::span<const std::uint8_t> contained;
  if (FindRmiData(bytes, contained) == RmiResult::Found) bytes = contained;

  MidiSong song;
  if (ReadMidiFile(bytes, song) != MidiReadResult::Read) return 0;
  CheckSong(song);

  // The state a play from anywhere starts with holds no note and nothing the song does not have.
  for (std::size_t at : {song.events.size() / 2, song.events.size()}) {
    for (const MidiEvent& event : MidiChaseEvents(song, at)) {
      const unsigned kind = event.status & 0xF0u;
      Check(kind != 0x80 && kind != 0x90 && kind != 0xA0 && event.status != 0xFF);
      Check(event.data1 < 0x80 && event.data2 < 0x80);
      if (event.status == 0xF0)
        Check(event.value <= song.sysex.size() && event.size <= song.sysex.size() - event.value);
    }
  }
  return 0;
}
