// SPDX-License-Identifier: GPL-3.0-or-later
// The reader. Sections: starting and stopping; the reading thread; taking
// frames for the render.
#include "platform/media/cd_reader.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr std::uint64_t kFrames = kCdFramesPerSector;

float Sample(const std::uint8_t* bytes, CdByteOrder order) {
  const unsigned value =
      order == CdByteOrder::LittleEndian ? (bytes[0] | (bytes[1] << 8)) : ((bytes[0] << 8) | bytes[1]);
  return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))) / 32768.0f;
}

}  // namespace

// --- starting and stopping ----------------------------------------------------

CdReader::CdReader() : ring_(kRingSectors * kCdSectorBytes) {
  thread_ = std::thread([this] { Loop(); });
}

CdReader::~CdReader() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  work_.notify_all();
  read_.notify_all();
  thread_.join();
}

void CdReader::Start(std::shared_ptr<CdSectorSource> source, CdPlayPlan plan) {
  {
    std::lock_guard lock(mutex_);
    order_ = source->ByteOrder();
    source_ = std::move(source);
    plan_ = std::move(plan);
    ++generation_;
    begin_ = end_ = 0;
    failed_ = false;
  }
  work_.notify_all();
  read_.notify_all();
}

void CdReader::Cancel() {
  std::shared_ptr<CdSectorSource> released;
  {
    std::lock_guard lock(mutex_);
    released = std::move(source_);
    plan_ = {};
    ++generation_;
    begin_ = end_ = 0;
    failed_ = false;
  }
  read_.notify_all();
}

// --- the reading thread ------------------------------------------------------

// Work is a whole chunk of room (or the rest of the play), so the reader
// wakes a few times a second and reads in large pieces, not a sector at a time.
bool CdReader::HasWork() const {
  if (source_ == nullptr || failed_ || end_ >= plan_.sectors) return false;
  return kRingSectors - (end_ - begin_) >= std::min(kChunkSectors, plan_.sectors - end_);
}

void CdReader::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    // Whatever woke it, the reader looks for work now; the render may wake it again.
    kicked_ = false;
    work_.wait(lock, [this] { return quit_ || HasWork(); });
    if (quit_) return;
    const std::uint64_t generation = generation_;
    const std::shared_ptr<CdSectorSource> source = source_;
    const std::uint64_t at = end_;
    std::uint64_t run = 0;
    const std::int32_t sector = plan_.SectorAt(at, &run);
    const std::uint64_t slot = at % kRingSectors;
    const auto count =
        static_cast<unsigned>(std::min({kChunkSectors, run, kRingSectors - (end_ - begin_), kRingSectors - slot}));
    std::uint8_t* into = ring_.data() + slot * kCdSectorBytes;

    lock.unlock();
    const bool ok = source->ReadSectors(sector, count, into) || source->ReadSectors(sector, count, into);
    lock.lock();

    if (generation != generation_) continue;  // a new plan came meanwhile; these sectors are not its
    if (ok) {
      end_ += count;
    } else {
      failed_ = true;
    }
    read_.notify_all();
  }
}

// --- taking frames for the render --------------------------------------------

CdReader::Taken CdReader::Take(std::uint64_t at, float* out, std::size_t frames, bool wait) {
  std::unique_lock lock(mutex_);
  const std::uint64_t generation = generation_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Taken taken;
  while (taken.frames < frames) {
    const std::uint64_t frame = at + taken.frames;
    const std::uint64_t k = frame / kFrames;
    if (k >= plan_.sectors) break;
    if (k < begin_) break;  // behind what is kept: the caller asked for the past
    if (k >= end_) {
      if (failed_) {
        taken.failed = true;
        break;
      }
      if (!wait) break;
      const bool arrived =
          read_.wait_until(lock, deadline, [&] { return quit_ || generation != generation_ || end_ > k || failed_; });
      if (!arrived || quit_ || generation != generation_) break;
      continue;
    }
    const std::uint64_t offset = frame % kFrames;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames - taken.frames, kFrames - offset));
    const std::uint8_t* bytes = ring_.data() + (k % kRingSectors) * kCdSectorBytes + offset * 4;
    float* into = out + taken.frames * 2;
    for (std::size_t f = 0; f < n; ++f, bytes += 4) {
      into[2 * f] = Sample(bytes, order_);
      into[2 * f + 1] = Sample(bytes + 2, order_);
    }
    taken.frames += n;
    if (offset + n == kFrames) {
      begin_ = k + 1;
      if (!kicked_ && HasWork()) {
        kicked_ = true;
        work_.notify_one();
      }
    }
  }
  return taken;
}
