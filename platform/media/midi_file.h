// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI files as the sequencer reads them: the header, every track
// merged into one list of the events the synthesizer needs, the tempo map, and
// the state a play from the middle of the song starts with.
//
// Reading is best effort and safe on any bytes. Only a header that cannot be
// used (no "MThd", too short, format above 2, a zero division, an unknown
// SMPTE rate) or a file that promises tracks and holds none refuses the file.
// A track that is cut short, breaks off with a bad byte or lacks its end
// event keeps what was read before the fault, and `damaged` is set. Chunks
// that are no track are skipped. Running status is kept across system
// exclusive and meta events, as lenient readers do.
//
// Times. A song in SMPTE time is turned into ticks per quarter note with one
// fixed tempo (for 30-drop-frame, 29.97 frames a second), so one tempo map
// serves both kinds; its own tempo events are ignored, as the standard says.
// Tempo events of any track apply to the whole song. The tracks of a format 2
// file are songs of their own: they play one after another, each from the
// default tempo (the events list them in that order). Ticks stop at
// kMaxMidiTick and songs at kMaxMidiMilliseconds; what lies beyond is dropped.
//
// Thread: any; pure functions on the caller's values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::uint32_t kMaxMidiTick = 0x7FFFFFFF;
inline constexpr std::uint64_t kMaxMidiMilliseconds = 0x7FFFFFFF;
inline constexpr std::uint32_t kDefaultMidiTempo = 500000;  // microseconds per quarter note: 120 beats a minute

enum class MidiTimeBase { TicksPerQuarter, Smpte };

struct MidiEvent {
  std::uint32_t tick = 0;
  std::uint8_t status = 0;  // 0x80-0xEF a channel message, 0xF0 system exclusive, 0xFF a tempo change
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  // System exclusive: its bytes in MidiSong::sysex. Tempo: microseconds per quarter note in `value`.
  std::uint32_t value = 0;
  std::uint32_t size = 0;
};

struct MidiTempoPoint {
  std::uint32_t tick = 0;
  std::uint32_t tempo = kDefaultMidiTempo;  // microseconds per quarter note from this tick on
  std::uint64_t scaledTime = 0;             // microseconds at tick, times ticksPerQuarter
};

struct MidiSong {
  unsigned format = 0;
  unsigned tracksDeclared = 0;
  unsigned tracksRead = 0;
  MidiTimeBase timeBase = MidiTimeBase::TicksPerQuarter;
  unsigned smpteFrames = 0;              // SMPTE: 24, 25, 29 (30 drop frame) or 30
  unsigned smpteResolution = 0;          // SMPTE: ticks per frame
  unsigned ticksPerQuarter = 0;          // as written, or the equivalent of the SMPTE rate
  std::vector<MidiEvent> events;         // play order: by tick, then track, then as written
  std::vector<std::uint8_t> sysex;       // the bytes of every system exclusive event
  std::vector<MidiTempoPoint> tempoMap;  // starts at tick 0; ticks rise
  std::uint32_t endTick = 0;             // the latest end of a track
  std::string trackName;                 // the first track's name event, as written; empty: none
  bool damaged = false;
};

enum class MidiReadResult { Read, NotMidi, Unusable };

// Reads a standard MIDI file. NotMidi: no "MThd" at the start. Unusable: a
// header this reader cannot use, or no track at all.
MidiReadResult ReadMidiFile(std::span<const std::uint8_t> bytes, MidiSong& song);

enum class RmiResult { Found, NotRiff, NoData };

// A RIFF MIDI file ("RIFF" ... "RMID") holds a standard MIDI file in its
// "data" chunk; midi is set to it (cut to what the file holds).
RmiResult FindRmiData(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t>& midi);

// --- times -------------------------------------------------------------------
std::uint64_t MidiTickToMicroseconds(const MidiSong& song, std::uint32_t tick);
// The last tick at or before a time; endTick at or after the song's end.
std::uint32_t MidiMicrosecondsToTick(const MidiSong& song, std::uint64_t microseconds);
// The tempo in effect at tick, in microseconds per quarter note.
std::uint32_t MidiTempoAt(const MidiSong& song, std::uint32_t tick);
std::uint64_t MidiSongMilliseconds(const MidiSong& song);

// --- playing from anywhere ---------------------------------------------------
// What a synthesizer must be sent before events[end] so that it sounds as it
// would had it played the song from its start: the system exclusive events
// in order, then for each channel its bank and program, the registered and
// non-registered parameters set, the last value of every other controller,
// pitch bend and channel pressure. Notes are left out (those begun before
// stay silent), and so is what a "reset all controllers" undid.
std::vector<MidiEvent> MidiChaseEvents(const MidiSong& song, std::size_t end);
