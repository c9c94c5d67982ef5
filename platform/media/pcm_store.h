// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of a recording: stored samples in fixed-size chunks, the older
// ones moved to a temporary file once the chunks in memory pass a budget, so
// a recording of any length (75 minutes of CD-quality stereo is 800 MB) costs
// little memory. The temporary file is unlinked as soon as it is made, so it
// never outlives the process. When the file cannot be made or written, the
// chunks simply stay in memory: recorded sound is never dropped for want of
// disk.
//
// Thread: any; one lock guards each call (the audio thread writes while the
// UI thread reads for a save).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class PcmStore {
 public:
  static constexpr std::size_t kDefaultMemoryBudget = 32u << 20;
  static constexpr std::size_t kChunkBytes = 256u << 10;

  explicit PcmStore(std::size_t bytesPerFrame, std::size_t memoryBudget = kDefaultMemoryBudget);
  ~PcmStore();
  PcmStore(const PcmStore&) = delete;
  PcmStore& operator=(const PcmStore&) = delete;

  std::uint64_t Frames() const;
  std::size_t BytesPerFrame() const { return bytesPerFrame_; }

  // Writes count frames starting at frame, which is at most Frames(); the
  // store grows past its end as needed. False when memory ran out (the frames
  // that fitted are kept).
  bool Write(std::uint64_t frame, const void* data, std::size_t count);

  // Reads up to count frames starting at frame; returns how many were read.
  std::size_t Read(std::uint64_t frame, void* data, std::size_t count) const;

  std::size_t BytesInMemory() const;
  std::size_t ChunksOnDisk() const;

 private:
  struct Chunk {
    std::unique_ptr<std::uint8_t[]> memory;  // null while the chunk is on disk
    std::int64_t fileOffset = -1;            // its place in the spill file, once it has one
  };

  std::uint8_t* ChunkForWrite(std::size_t index);
  bool LoadChunk(Chunk& chunk) const;
  void SpillOver(std::size_t keepIndex);
  bool SpillChunk(Chunk& chunk);
  bool OpenSpillFile();

  const std::size_t bytesPerFrame_;
  const std::size_t chunkFrames_;
  const std::size_t memoryBudget_;
  mutable std::mutex mutex_;
  mutable std::vector<Chunk> chunks_;
  mutable std::size_t bytesInMemory_ = 0;
  std::uint64_t frames_ = 0;
  int spillFile_ = -1;
  bool spillBroken_ = false;
  std::int64_t spillEnd_ = 0;
};
