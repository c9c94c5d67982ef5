// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/cd_drive_watch.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Wraps a drive and answers questions about it from a kept copy that a background thread
// refreshes. Loop asks once whether the drive can eject, then alternates Look with a wait of one
// period; Look stores its finding through Answer, and Probe and Disc read it. Door commands go
// straight to the drive on the caller's thread, then cut the wait short through LookSoon. Where
// both locks are needed, driveMutex_ is taken before mutex_; the opposite order could deadlock.
class DriveWatcher final : public CdDrive {
 public:
  DriveWatcher(std::unique_ptr<CdDrive> drive, std::chrono::milliseconds period)
      : drive_(std::move(drive)), description_(drive_->Description()), period_(period) {
    // Started in the body, once every member is initialised, because Loop uses the locks and flags
    // at once.
    thread_ = std::thread([this] { Loop(); });
  }

  ~DriveWatcher() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  CdDriveState Probe() override {
    std::lock_guard lock(mutex_);
    return state_;
  }
  std::shared_ptr<CdSectorSource> Disc() const override {
    std::lock_guard lock(mutex_);
    return state_ == CdDriveState::Ready ? disc_ : nullptr;
  }
  bool CanEject() const override {
    std::lock_guard lock(mutex_);
    return canEject_;
  }
  unsigned OpenDoor() override {
    // Held until the new answer is stored, so a look begun before the door moved cannot overwrite
    // TrayOpen with what it saw.
    std::lock_guard drive(driveMutex_);
    const unsigned code = drive_->OpenDoor();
    // The tray is out now, whatever the next look finds a moment later.
    if (code == 0) Answer(CdDriveState::TrayOpen, nullptr);
    LookSoon();
    return code;
  }
  unsigned CloseDoor() override {
    std::lock_guard drive(driveMutex_);
    const unsigned code = drive_->CloseDoor();
    LookSoon();
    return code;
  }
  std::string Description() const override { return description_; }

 private:
  void Loop() {
    {
      std::lock_guard drive(driveMutex_);
      const bool canEject = drive_->CanEject();
      std::lock_guard lock(mutex_);
      canEject_ = canEject;
    }
    std::unique_lock lock(mutex_);
    while (!quit_) {
      // Cleared before the look: a request that arrives while the drive is being asked stays set,
      // and the wait below then returns at once.
      lookSoon_ = false;
      lock.unlock();
      Look();
      lock.lock();
      wake_.wait_for(lock, period_, [this] { return quit_ || lookSoon_; });
    }
  }

  void Look() {
    std::lock_guard drive(driveMutex_);
    const CdDriveState state = drive_->Probe();
    std::shared_ptr<CdSectorSource> disc = state == CdDriveState::Ready ? drive_->Disc() : nullptr;
    // A new disc's CD-Text is read here, where reading it holds nobody up; the disc keeps it.
    if (disc != nullptr && disc != Disc()) disc->Text();
    // Stored last, so callers see a new disc only after its text has been read.
    Answer(state, std::move(disc));
  }

  void Answer(CdDriveState state, std::shared_ptr<CdSectorSource> disc) {
    std::lock_guard lock(mutex_);
    state_ = state;
    disc_ = std::move(disc);
  }

  void LookSoon() {
    {
      std::lock_guard lock(mutex_);
      lookSoon_ = true;
    }
    wake_.notify_all();
  }

  std::mutex driveMutex_;  // the drive: the watcher's looks, the door commands
  const std::unique_ptr<CdDrive> drive_;
  const std::string description_;
  const std::chrono::milliseconds period_;

  mutable std::mutex mutex_;  // the answer; never held while the drive is asked
  std::condition_variable wake_;
  CdDriveState state_ = CdDriveState::NoDisc;
  std::shared_ptr<CdSectorSource> disc_;
  // What CanEject answers until the watcher has asked the drive.
  bool canEject_ = true;
  bool lookSoon_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<CdDrive> WatchCdDrive(std::unique_ptr<CdDrive> drive, std::chrono::milliseconds period) {
  return std::make_unique<DriveWatcher>(std::move(drive), period);
}
