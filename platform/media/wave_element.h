// SPDX-License-Identifier: GPL-3.0-or-later
// The sound a waveaudio device holds: a file read where it lies, or a
// recording kept in a PcmStore.
//
// Thread: an element is read from the render thread and from the UI thread
// (a save) at once; each implementation locks itself. The device owns its
// element; the transport shares it.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/pcm_store.h"
#include "platform/media/sample_format.h"

class WaveElement {
 public:
  virtual ~WaveElement() = default;
  const WaveFormat& Format() const { return format_; }
  virtual std::uint64_t Frames() const = 0;
  // Up to count frames from frame as float samples, the element's channels
  // interleaved; returns how many were read (fewer only at the end or on a read error).
  virtual std::size_t ReadFloat(std::uint64_t frame, float* out, std::size_t count) = 0;
  // The same frames as stored samples of the format's encoding (for a save or a copy).
  virtual std::size_t ReadStored(std::uint64_t frame, void* out, std::size_t count) = 0;

 protected:
  explicit WaveElement(const WaveFormat& format) : format_(format) {}
  WaveFormat format_;
};

// A sound file opened with libsndfile (WAV, and whatever else it reads).
class FileWaveElement final : public WaveElement {
 public:
  // Takes ownership of file and of the descriptor fd it was opened on.
  FileWaveElement(SNDFILE* file, int fd, const SF_INFO& info, const WaveFormat& format);
  ~FileWaveElement() override;
  std::uint64_t Frames() const override { return frames_; }
  std::size_t ReadFloat(std::uint64_t frame, float* out, std::size_t count) override;
  std::size_t ReadStored(std::uint64_t frame, void* out, std::size_t count) override;
  // The file's libsndfile format (container, encoding, byte order).
  int FileFormat() const { return fileFormat_; }

 private:
  bool SeekTo(std::uint64_t frame);
  std::mutex mutex_;
  const int fileFormat_;
  SNDFILE* file_;
  int fd_;
  std::uint64_t frames_;
  std::uint64_t cursor_ = 0;
};

// A recording (or a file copied to become one): stored samples that grow.
class RecordedWaveElement final : public WaveElement {
 public:
  explicit RecordedWaveElement(const WaveFormat& format, std::size_t memoryBudget = PcmStore::kDefaultMemoryBudget);
  std::uint64_t Frames() const override { return store_.Frames(); }
  std::size_t ReadFloat(std::uint64_t frame, float* out, std::size_t count) override;
  std::size_t ReadStored(std::uint64_t frame, void* out, std::size_t count) override;
  // Writes count stored frames at frame (at most Frames()); false when memory ran out.
  bool WriteStored(std::uint64_t frame, const void* data, std::size_t count);

 private:
  PcmStore store_;
};

// A recording holding a copy of source's frames, to record into what was a file.
// Null when the source could not be read to its end or memory ran out.
std::unique_ptr<RecordedWaveElement> CopyToRecording(WaveElement& source);
