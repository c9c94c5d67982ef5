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

// Writes element as a WAV file of its own format to path. The sound goes to a
// temporary file in the target's directory, which is flushed and then renamed
// over path, so a failed or interrupted save leaves an older file as it was.
// 0, or MCIERR_FILE_IS_DIRECTORY (path is a directory) or MCIERR_FILE_WRITE.
unsigned SaveWaveElement(WaveElement& element, const std::string& path);
