// SPDX-License-Identifier: GPL-3.0-or-later
// The safety copy of an unsaved recording, so that no take is lost when the
// program dies (killed, crashed, power gone) before it was saved.
//
// While a recording element holds unsaved sound, every frame stored into it
// is also written, at its own place, into a recovery file in the data folder
// (platform/core/config_dir.h): a WAV file whose header is patched at every
// flush, so that even a file cut at any byte is one a sound program can read.
// Its name also carries the format ("unsaved-44100-16-2-XXXXXX.wav"), so a
// damaged header loses nothing. A live file is locked (flock); the start-up
// recovery takes only unlocked ones, whose program is gone.
//
// Thread: a RecoveryFile is used by one thread at a time, which may block on
// the disk: never the render thread. RecoverTakes runs on the UI thread at
// start-up, before any recording.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/sample_format.h"

class RecoveryFile {
 public:
  // A new file for sound of format in folder (made if needed); null, with the
  // reason in why, when it cannot be made.
  static std::unique_ptr<RecoveryFile> Create(const std::string& folder, const WaveFormat& format, std::string* why);
  // Closes the file and leaves it in place: a program that dies leaves it too.
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // count stored frames (the element's layout, sample_format.h) at element
  // frame; false when the disk did not take them (full, or failing), which
  // is kept in Failed().
  bool Write(std::uint64_t frame, const void* stored, std::size_t count);
  // The header patched to the frames written and everything on the disk.
  bool Flush();
  // The file is removed: its sound was saved, or given up by the user.
  void Remove();

  const std::string& Path() const { return path_; }
  const WaveFormat& Format() const { return format_; }
  std::uint64_t Frames() const { return frames_; }
  bool Failed() const { return failed_; }

 private:
  RecoveryFile(int fd, std::string path, const WaveFormat& format);
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);

  int fd_ = -1;
  std::string path_;
  WaveFormat format_;
  std::uint64_t frames_ = 0;
  std::uint64_t flushedFrames_ = UINT64_MAX;
  bool failed_ = false;
  std::vector<std::uint8_t> packed_;  // 24-bit samples in their three bytes
};

// Turns every recovery file in folder that no live program holds into a
// WAV of its own, "Recovered take <date time>.wav" beside it (the time of
// its last write), and returns their paths. A file cut inside a frame keeps
// its whole frames; one with no sound is removed; one whose format cannot be
// told is left as it is.
std::vector<std::string> RecoverTakes(const std::string& folder);

// The 44-byte header of a WAV file of format holding frames frames.
std::vector<std::uint8_t> WaveHeader(const WaveFormat& format, std::uint64_t frames);
