// SPDX-License-Identifier: GPL-3.0-or-later
// The chunked store. Sections: the spill file; writing; reading.
#include "platform/media/pcm_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Rounded down so that no frame straddles two chunks, and at least one so that a frame wider than
// kChunkBytes still gets a chunk.
std::size_t ChunkFramesFor(std::size_t bytesPerFrame) {
  return std::max<std::size_t>(1, PcmStore::kChunkBytes / bytesPerFrame);
}

// pwrite may store less than it was asked to, so the rest is retried from where it stopped.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// A result of zero means the file ends before the range does, which counts as failure just as an
// error does.
bool ReadAll(int fd, std::uint8_t* data, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t n = pread(fd, data, size, offset);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

PcmStore::PcmStore(std::size_t bytesPerFrame, std::size_t memoryBudget)
    : bytesPerFrame_(bytesPerFrame), chunkFrames_(ChunkFramesFor(bytesPerFrame)), memoryBudget_(memoryBudget) {
  assert(bytesPerFrame > 0);
}

PcmStore::~PcmStore() {
  // The file lost its name when it was opened, so closing it also frees its disk space.
  if (spillFile_ >= 0) close(spillFile_);
}

std::uint64_t PcmStore::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::size_t PcmStore::BytesInMemory() const {
  std::lock_guard lock(mutex_);
  return bytesInMemory_;
}

std::size_t PcmStore::ChunksOnDisk() const {
  std::lock_guard lock(mutex_);
  // A chunk that was spilled and later loaded back for writing counts as in memory, though it
  // keeps its place in the file.
  return static_cast<std::size_t>(
      std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.memory == nullptr; }));
}

// --- the spill file ---------------------------------------------------------

bool PcmStore::OpenSpillFile() {
  if (spillFile_ >= 0) return true;
  if (spillBroken_) return false;
  // A relative TMPDIR is passed over, as it would depend on the working directory.
  const char* tmpdir = std::getenv("TMPDIR");
  // /var/tmp before /tmp: it is meant for large files and is rarely held in memory.
  const std::string candidates[] = {tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "", "/var/tmp", "/tmp"};
  for (const std::string& dir : candidates) {
    if (dir.empty()) continue;
    std::string path = dir + "/jov300-recording-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) continue;
    // Without a name the file vanishes once the descriptor is closed, even if the process dies.
    unlink(path.c_str());
    spillFile_ = fd;
    return true;
  }
  // Remembered, so that later writes do not try every directory again.
  spillBroken_ = true;
  return false;
}

// Writes the whole chunk, filled or not, so every place in the file has the same size. Runs under
// the lock that Write holds, on a chunk that is in memory.
bool PcmStore::SpillChunk(Chunk& chunk) {
  if (!OpenSpillFile()) return false;
  const std::size_t size = chunkFrames_ * bytesPerFrame_;
  // A chunk spilled before goes back to its old place, so rewriting it does not make the file
  // grow.
  if (chunk.fileOffset < 0) {
    chunk.fileOffset = spillEnd_;
    spillEnd_ += static_cast<std::int64_t>(size);
  }
  // On failure the chunk stays in memory and nothing is lost; spilling ends for good and the store
  // grows past its budget instead.
  if (!WriteAll(spillFile_, chunk.memory.get(), size, chunk.fileOffset)) {
    spillBroken_ = true;
    return false;
  }
  chunk.memory.reset();
  bytesInMemory_ -= size;
  return true;
}

// Spills from the front until the budget is met, sparing the chunk just written, where the next
// append is likely to land. With room for two chunks and chunks 0 to 2 in memory after a write to
// 2, only chunk 0 goes to disk.
void PcmStore::SpillOver(std::size_t keepIndex) {
  for (std::size_t i = 0; i < chunks_.size() && bytesInMemory_ > memoryBudget_ && !spillBroken_; ++i) {
    if (i == keepIndex || chunks_[i].memory == nullptr) continue;
    if (!SpillChunk(chunks_[i])) return;
  }
}

// Memory is dropped only after a full spill, so a chunk without memory has a valid fileOffset. It
// keeps that offset here for its next spill.
bool PcmStore::LoadChunk(Chunk& chunk) const {
  if (chunk.memory != nullptr) return true;
  const std::size_t size = chunkFrames_ * bytesPerFrame_;
  std::unique_ptr<std::uint8_t[]> memory(new (std::nothrow) std::uint8_t[size]);
  if (memory == nullptr || !ReadAll(spillFile_, memory.get(), size, chunk.fileOffset)) return false;
  chunk.memory = std::move(memory);
  bytesInMemory_ += size;
  return true;
}

// --- writing ----------------------------------------------------------------

std::uint8_t* PcmStore::ChunkForWrite(std::size_t index) {
  const std::size_t size = chunkFrames_ * bytesPerFrame_;
  // As Write starts no later than the end of the store, this adds one chunk at most. It is zeroed
  // because a spill writes its unused tail too.
  while (chunks_.size() <= index) {
    Chunk chunk;
    chunk.memory.reset(new (std::nothrow) std::uint8_t[size]);
    if (chunk.memory == nullptr) return nullptr;
    std::memset(chunk.memory.get(), 0, size);
    bytesInMemory_ += size;
    chunks_.push_back(std::move(chunk));
  }
  Chunk& chunk = chunks_[index];
  if (!LoadChunk(chunk)) return nullptr;
  return chunk.memory.get();
}

// May overwrite old frames, append, or do both, but not leave a gap. With 1000 frames a chunk, 300
// frames at 900 become 100 at the end of chunk 0 and 200 at the start of chunk 1.
bool PcmStore::Write(std::uint64_t frame, const void* data, std::size_t count) {
  std::lock_guard lock(mutex_);
  assert(frame <= frames_ && "a store grows only at its end");
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t lastIndex = 0;
  while (count > 0) {
    const std::size_t index = static_cast<std::size_t>(frame / chunkFrames_);
    const std::size_t within = static_cast<std::size_t>(frame % chunkFrames_);
    const std::size_t n = std::min(count, chunkFrames_ - within);
    std::uint8_t* chunk = ChunkForWrite(index);
    if (chunk == nullptr) return false;
    std::memcpy(chunk + within * bytesPerFrame_, bytes, n * bytesPerFrame_);
    bytes += n * bytesPerFrame_;
    frame += n;
    count -= n;
    // Raised after each piece, so if a later chunk fails, the frames already copied still count;
    // overwriting never lowers it.
    frames_ = std::max(frames_, frame);
    lastIndex = index;
  }
  // Spilling waits until all is copied, so a long write can exceed the budget meanwhile. A failed
  // spill does not fail the write.
  if (bytesInMemory_ > memoryBudget_) SpillOver(lastIndex);
  return true;
}

// --- reading ----------------------------------------------------------------

std::size_t PcmStore::Read(std::uint64_t frame, void* data, std::size_t count) const {
  // Held through the disk reads too, so no chunk can be spilled or rewritten halfway through a
  // copy.
  std::lock_guard lock(mutex_);
  if (frame >= frames_) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames_ - frame));
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t index = static_cast<std::size_t>(frame / chunkFrames_);
    const std::size_t within = static_cast<std::size_t>(frame % chunkFrames_);
    const std::size_t n = std::min(count - done, chunkFrames_ - within);
    const Chunk& chunk = chunks_[index];
    const std::size_t size = n * bytesPerFrame_;
    // A spilled chunk is read straight from the file and not loaded back, so reading leaves the
    // memory in use unchanged.
    if (chunk.memory != nullptr) {
      std::memcpy(bytes, chunk.memory.get() + within * bytesPerFrame_, size);
    } else if (!ReadAll(spillFile_, bytes, size,
                        chunk.fileOffset + static_cast<std::int64_t>(within * bytesPerFrame_))) {
      // The caller gets a short count, and the frames before the failed piece are valid.
      break;
    }
    bytes += size;
    frame += n;
    done += n;
  }
  return done;
}
