/*
 * Guards a recording by passing its frames to a RecoveryFile under one lock. Began reuses or
 * creates the file, Stored writes, Tick and Ended flush, and Discard removes it. The first failure
 * sets failed_, which refuses further frames until Began or Discard clears it.
 */
#include "platform/media/recovery_tap.h"

RecoveryTap::RecoveryTap(std::string folder) : folder_(std::move(folder)) {}

void RecoveryTap::Began(const WaveElement& element, std::uint64_t) {
  std::lock_guard lock(mutex_);
  failed_ = false;
  if (file_ != nullptr && !file_->Failed() && file_->Format() == element.Format()) {
    return;  // another take into the same unsaved sound
  }
  // An element takes another format only while it holds no sound: the old file holds none either.
  if (file_ != nullptr && !file_->Failed()) {
    file_->Remove();
  }
  // A file that failed is only closed when replaced here, and stays on disk for RecoverTakes.
  file_ = RecoveryFile::Create(folder_, element.Format(), &problem_);
  failed_ = file_ == nullptr;
}

bool RecoveryTap::Stored(std::uint64_t frame, const void* data, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (failed_ || file_ == nullptr) {
    return false;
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
}

std::string RecoveryTap::Path() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr ? file_->Path() : std::string();
}

std::string RecoveryTap::Problem() const {
  std::lock_guard lock(mutex_);
  return failed_ ? problem_ : std::string();
}
