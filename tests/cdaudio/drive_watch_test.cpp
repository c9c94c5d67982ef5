// SPDX-License-Identifier: GPL-3.0-or-later
// The watched CD drive: whoever asks what it holds gets the watcher's last
// answer at once, while the slow drive is asked only on the watcher's thread;
// a disc put in or taken out shows within a period; the door's commands
// reach the drive and the open tray shows at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/mci/mci_errors.h"
#include "platform/media/cd_drive_watch.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct NoSound final : CdSectorSource {
  const CdToc& Toc() const override { return toc; }
  CdByteOrder ByteOrder() const override { return CdByteOrder::LittleEndian; }
  bool ReadSectors(std::int32_t, unsigned, std::uint8_t*) override { return false; }
  CdToc toc;
};

// A drive that takes its time over every look, and notes who looked.
struct SlowDrive final : CdDrive {
  struct Shared {
    std::mutex mutex;
    CdDriveState state = CdDriveState::NoDisc;
    std::shared_ptr<CdSectorSource> disc;
    std::thread::id prober;
    bool probedOnTwoThreads = false;
    int doorOpens = 0;
  };
  explicit SlowDrive(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  CdDriveState Probe() override {
    std::this_thread::sleep_for(150ms);
    std::lock_guard lock(shared_->mutex);
    if (shared_->prober != std::thread::id() && shared_->prober != std::this_thread::get_id()) {
      shared_->probedOnTwoThreads = true;
    }
    shared_->prober = std::this_thread::get_id();
    seen_ = shared_->disc;
    return shared_->state;
  }
  std::shared_ptr<CdSectorSource> Disc() const override { return seen_; }
  bool CanEject() const override { return true; }
  unsigned OpenDoor() override {
    std::lock_guard lock(shared_->mutex);
    ++shared_->doorOpens;
    shared_->state = CdDriveState::TrayOpen;
    return 0;
  }
  unsigned CloseDoor() override { return 0; }
  std::string Description() const override { return "slow drive"; }

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<CdSectorSource> seen_;
};

// Waits until the drive answers state; false when it did not within the limit.
bool AnswersWithin(CdDrive& drive, CdDriveState state, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (drive.Probe() != state) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(WatchedCdDrive, AnswersAtOnceAndFollowsTheDrive) {
  auto shared = std::make_shared<SlowDrive::Shared>();
  const std::unique_ptr<CdDrive> drive = WatchCdDrive(std::make_unique<SlowDrive>(shared), 100ms);
  EXPECT_EQ(drive->Description(), "slow drive");

  // However slow the drive, a question costs no look at it.
  const auto asked = Clock::now();
  for (int i = 0; i < 20; ++i) drive->Probe();
  EXPECT_LT(Clock::now() - asked, 100ms);

  const auto disc = std::make_shared<NoSound>();
  {
    std::lock_guard lock(shared->mutex);
    shared->state = CdDriveState::Ready;
    shared->disc = disc;
  }
  ASSERT_TRUE(AnswersWithin(*drive, CdDriveState::Ready, 2s));
  EXPECT_EQ(drive->Disc(), disc);

  {
    std::lock_guard lock(shared->mutex);
    shared->state = CdDriveState::NoDisc;
    shared->disc.reset();
  }
  ASSERT_TRUE(AnswersWithin(*drive, CdDriveState::NoDisc, 2s));
  EXPECT_EQ(drive->Disc(), nullptr);

  // The door: the drive is told, and the open tray is the answer at once.
  EXPECT_EQ(drive->OpenDoor(), 0u);
  EXPECT_EQ(drive->Probe(), CdDriveState::TrayOpen);
  std::lock_guard lock(shared->mutex);
  EXPECT_EQ(shared->doorOpens, 1);
  EXPECT_FALSE(shared->probedOnTwoThreads);
  EXPECT_NE(shared->prober, std::this_thread::get_id());
}

TEST(WatchedCdDrive, GoesAtOnceWhileItsDriveIsLookedAt) {
  auto shared = std::make_shared<SlowDrive::Shared>();
  std::unique_ptr<CdDrive> drive = WatchCdDrive(std::make_unique<SlowDrive>(shared), 10s);
  std::this_thread::sleep_for(20ms);  // the first look is under way
  const auto start = Clock::now();
  drive.reset();
  EXPECT_LT(Clock::now() - start, 1s);
}

}  // namespace
