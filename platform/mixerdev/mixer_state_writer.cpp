// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/mixer_state_writer.h"

MixerStateWriter::MixerStateWriter(std::string file, const SoftwareMixerState& disk)
    : file_(std::move(file)), disk_(disk), wanted_(disk) {
  thread_ = std::thread([this] { Loop(); });
}

MixerStateWriter::~MixerStateWriter() {
  Flush();
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void MixerStateWriter::Changed(const SoftwareMixerState& state) {
  {
    std::lock_guard lock(mutex_);
    wanted_ = state;
    if (pending_ || wanted_ == disk_) return;
    pending_ = true;
    due_ = std::chrono::steady_clock::now() + kDelay;
  }
  wake_.notify_all();
}

void MixerStateWriter::Flush() {
  std::unique_lock lock(mutex_);
  if (wanted_ == disk_ && !writing_) return;
  if (!(wanted_ == disk_)) pending_ = true;  // also what a failed write left
  flushNow_ = true;
  wake_.notify_all();
  written_.wait(lock, [&] { return (!pending_ && !writing_) || quit_; });
}

SoftwareMixerState MixerStateWriter::Disk() const {
  std::lock_guard lock(mutex_);
  return disk_;
}

void MixerStateWriter::Rebase(const SoftwareMixerState& disk, const SoftwareMixerState& state) {
  {
    std::lock_guard lock(mutex_);
    disk_ = disk;
    wanted_ = state;
    if (pending_ || wanted_ == disk_) return;
    pending_ = true;
    due_ = std::chrono::steady_clock::now() + kDelay;
  }
  wake_.notify_all();
}

FileSignature MixerStateWriter::LastWritten() const {
  std::lock_guard lock(mutex_);
  return lastWritten_;
}

void MixerStateWriter::Loop() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!pending_) {
      wake_.wait(lock, [&] { return quit_ || pending_; });
      continue;
    }
    if (!flushNow_ && wake_.wait_until(lock, due_, [&] { return quit_ || flushNow_; })) {
      if (quit_) break;
    }
    WriteLocked(lock);
  }
}

// Writes what is wanted with the lock let go meanwhile, so Changed never waits for the disk.
void MixerStateWriter::WriteLocked(std::unique_lock<std::mutex>& lock) {
  const SoftwareMixerState disk = disk_;
  const SoftwareMixerState wanted = wanted_;
  pending_ = false;
  flushNow_ = false;
  writing_ = true;
  lock.unlock();
  const bool ok = WriteMixerStateChanges(file_, disk, wanted);
  const FileSignature signature = SignatureOf(file_);
  lock.lock();
  writing_ = false;
  if (ok) {
    // Unless someone else's change was laid over it meanwhile, the file holds what was written.
    if (disk_ == disk) disk_ = wanted;
    lastWritten_ = signature;
  }
  // A failed write is kept for the next change or flush, never retried in a loop.
  written_.notify_all();
}
