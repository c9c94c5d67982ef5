// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/recovery_tap.h"

#include <utility>

RecoveryTap::RecoveryTap(std::string folder) : folder_(std::move(folder)) {}

void RecoveryTap::Prepare(const WaveFormat& format) {
  std::lock_guard lock(mutex_);
  PrepareLocked(format);
  prepared_ = true;
}

void RecoveryTap::Began(const WaveElement& element, std::uint64_t) {
  std::lock_guard lock(mutex_);
  // The take Prepare was for: its file, or the want of one, stands.
  if (std::exchange(prepared_, false) && (file_ != nullptr || unguarded_)) return;
  PrepareLocked(element.Format());
}

void RecoveryTap::PrepareLocked(const WaveFormat& format) {
  failed_ = false;
  if (file_ != nullptr && !file_->Failed() && file_->Format() == format) {
    return;  // another take into the same unsaved sound, or the take Prepare made ready
  }
  // An element takes another format only while it holds no sound: the old file holds none either.
  if (file_ != nullptr && !file_->Failed()) {
    file_->Remove();
  }
  file_ = RecoveryFile::Create(folder_, format, &problem_);
  unguarded_ = file_ == nullptr;
}

bool RecoveryTap::Stored(std::uint64_t frame, const void* data, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (failed_) {
    return false;
  }
  if (file_ == nullptr) {
    return true;  // unguarded: the take goes on without a copy
  }
  if (!file_->Write(frame, data, count)) {
    failed_ = true;
    problem_ = file_->Path() + ": the sound could not be written";
  }
  return !failed_;
}

void RecoveryTap::Tick() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr && !failed_ && !file_->Flush()) {
    failed_ = true;
    problem_ = file_->Path() + ": the sound could not be written";
  }
}

// Tick takes the lock itself; holding mutex_ here as well would deadlock.
void RecoveryTap::Ended(std::uint64_t) { Tick(); }

void RecoveryTap::Discard() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) {
    file_->Remove();
    file_.reset();
  }
  failed_ = false;
  unguarded_ = false;
}

std::string RecoveryTap::Path() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr ? file_->Path() : std::string();
}

std::string RecoveryTap::Problem() const {
  std::lock_guard lock(mutex_);
  return failed_ || unguarded_ ? problem_ : std::string();
}
