// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI files written byte by byte for the tests: a few helpers that frame
// chunks, so each test spells out its events as the file holds them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A variable-length quantity.
Bytes Vlq(std::uint32_t value);

// Joins pieces of bytes.
Bytes Cat(std::initializer_list<Bytes> pieces);

// An "MThd" chunk: format, track count, division word (ticks per quarter, or SMPTE).
Bytes Header(unsigned format, unsigned tracks, unsigned division);
// A chunk of any id around body; length is body's unless given.
Bytes Chunk(const char* id, const Bytes& body, std::int64_t length = -1);
Bytes Track(const Bytes& events);

// Meta events with their delta time.
Bytes TempoEvent(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
Bytes EndOfTrack(std::uint32_t delta);

// A RIFF MIDI file holding midi in its "data" chunk, after an odd-sized "INFO"-like chunk.
Bytes RiffMidi(const Bytes& midi);

// At 480 ticks a quarter: 960 ticks at 120 beats a minute (1 s), then a change
// to 240 beats a minute and 960 ticks more (0.5 s): 1500 ms in all. The
// conductor track holds the tempo; the second plays four notes with running
// status (note-off as note-on with velocity 0).
Bytes TempoChangeSong();
inline constexpr unsigned kTempoChangeSongMs = 1500;

// One track at 480 ticks a quarter, 120 beats a minute: a chord held from
// silence at lead ms until ms, then the end.
Bytes ChordSong(unsigned leadMs, unsigned ms);

void WriteBytes(const std::string& path, const Bytes& bytes);
