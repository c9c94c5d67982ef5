// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a sound file as a wave element, and saving an element as a WAV file.
//
// Thread: the calling thread (the UI thread); both block on the disk.
#pragma once

#include <memory>
#include <string>

#include "platform/media/wave_element.h"

// 0 and the element, or MCIERR_FILE_NOT_FOUND (nothing there),
// MCIERR_FILE_IS_DIRECTORY, MCIERR_FILE_UNREADABLE (no permission, not a
// regular file, an I/O error) or MCIERR_FILE_CORRUPT (not sound libsndfile reads).
unsigned OpenWaveFile(const std::string& path, std::unique_ptr<WaveElement>& element);

// The encoding an element keeps for a file of libsndfile format `format`;
// compressed and other encodings play as 16-bit.
SampleEncoding EncodingOfSubtype(int format);

// Writes element to path: as WAV of the element's own encoding, or, when
// keepFormat is a libsndfile format (that of the file the element came from),
// in that container and encoding where they can hold the sound. The sound goes
// to a temporary file in the target's directory, which is flushed and then
// renamed over the target, so a failed or interrupted save leaves an older
// file as it was; what a killed save left in that directory is removed first.
// A symbolic link is followed to the file it names, which is replaced (the
// link stays). Returns 0 with the format written in writtenFormat, or
// MCIERR_FILE_IS_DIRECTORY, MCIERR_FILE_NOT_REGULAR (a device, pipe or
// socket), MCIERR_FILE_HARD_LINKED (the file has other names, which a new file
// would leave with the old sound), MCIERR_FILE_WRITE_PROTECTED,
// MCIERR_SAVE_FORMAT (keepFormat cannot be written), MCIERR_SOURCE_UNREADABLE
// (the element's own file could not be read to its end) or MCIERR_FILE_WRITE;
// why then says which file and what went wrong.
unsigned SaveWaveElement(WaveElement& element, const std::string& path, int keepFormat = 0,
                         int* writtenFormat = nullptr, std::string* why = nullptr);

// Each save notes its folder in the data folder while it runs (the note
// locked); this removes what saves that were killed left in their folders,
// and their notes. Called when a program that saves starts; saves that run
// in another process are left alone.
void RemoveKilledSaveLeftovers();
