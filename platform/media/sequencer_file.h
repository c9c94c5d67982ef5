// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the sequencer's element: a standard MIDI file, or a RIFF MIDI file
// (.rmi) that holds one in its "data" chunk.
//
// Thread: any; the song is the caller's.
#pragma once

#include <cstddef>
#include <string>

#include "platform/media/midi_file.h"

// Larger files are refused: real songs are far smaller, and each event is held in memory twice
// (the song, and its frame for the render).
inline constexpr std::size_t kMaxMidiFileBytes = 4u << 20;

// 0 and the song, or an MCIERR_* code: the file is missing, a directory,
// unreadable (permissions, a pipe or a device), no MIDI file, or a MIDI file
// whose header cannot be used, without a track, or too large. A song cut short
// or broken in places opens with what could be read (song.damaged is set).
unsigned OpenMidiFile(const std::string& path, MidiSong& song);
