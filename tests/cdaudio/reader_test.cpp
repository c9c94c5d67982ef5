// SPDX-License-Identifier: GPL-3.0-or-later
// The reader and the transport against a drive the test controls: the render
// never waits for a drive that hangs, the ring hands over every sector in
// plan order (across its wrap and past data tracks), a sector that cannot be
// read ends a play, and a late drive makes silence, never a jump.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "platform/core/messages.h"
#include "platform/media/cd_reader.h"
#include "platform/media/cd_transport.h"
#include "tests/media/media_test_support.h"

namespace {

using namespace std::chrono_literals;

// Sector s holds, in every frame f, the samples s (left) and f (right).
class ControlledDrive final : public CdSectorSource {
 public:
  ControlledDrive(CdToc toc, CdByteOrder order) : toc_(std::move(toc)), order_(order) {}

  const CdToc& Toc() const override { return toc_; }
  CdByteOrder ByteOrder() const override { return order_; }

  bool ReadSectors(std::int32_t sector, unsigned count, std::uint8_t* bytes) override {
    std::unique_lock lock(mutex_);
    reads_.push_back({sector, count});
    released_.wait(lock, [this] { return !blocked_; });
    if (failFrom_ >= 0 && sector + static_cast<std::int32_t>(count) > failFrom_) return false;
    for (unsigned s = 0; s < count; ++s) {
      for (unsigned f = 0; f < kCdFramesPerSector; ++f) {
        Put(bytes, static_cast<std::uint16_t>(sector + static_cast<std::int32_t>(s)));
        Put(bytes + 2, static_cast<std::uint16_t>(f));
        bytes += 4;
      }
    }
    return true;
  }

  void Block() {
    std::lock_guard lock(mutex_);
    blocked_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      blocked_ = false;
    }
    released_.notify_all();
  }
  void FailFrom(std::int32_t sector) { failFrom_ = sector; }
  std::vector<std::pair<std::int32_t, unsigned>> Reads() {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 private:
  void Put(std::uint8_t* at, std::uint16_t value) const {
    at[order_ == CdByteOrder::LittleEndian ? 0 : 1] = static_cast<std::uint8_t>(value & 0xFF);
    at[order_ == CdByteOrder::LittleEndian ? 1 : 0] = static_cast<std::uint8_t>(value >> 8);
  }

  const CdToc toc_;
  const CdByteOrder order_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool blocked_ = false;
  std::int32_t failFrom_ = -1;
  std::vector<std::pair<std::int32_t, unsigned>> reads_;
};

// Track 1 audio 0..200, track 2 data 200..260, track 3 audio 260..500.
CdToc MixedToc() { return CdToc{{{1, 0, true}, {2, 200, false}, {3, 260, true}}, 500}; }

float Level(int value) { return static_cast<float>(value) / 32768.0f; }

TEST(CdReaderTest, TakeNeverWaitsForADriveThatHangs) {
  auto drive = std::make_shared<ControlledDrive>(MixedToc(), CdByteOrder::LittleEndian);
  drive->Block();
  CdReader reader;
  reader.Start(drive, MakeCdPlayPlan(drive->Toc(), 0, 10));
  std::vector<float> out(2 * 588, 1.0f);
  auto take = std::async(std::launch::async, [&] { return reader.Take(0, out.data(), 588, false); });
  const bool returned = take.wait_for(5s) == std::future_status::ready;
  drive->Release();
  ASSERT_TRUE(returned) << "Take waited for the drive";
  EXPECT_EQ(take.get().frames, 0u);

  const CdReader::Taken taken = reader.Take(0, out.data(), 588, true);
  EXPECT_EQ(taken.frames, 588u);
  EXPECT_EQ(out[0], Level(0));
  EXPECT_EQ(out[2 * 587 + 1], Level(587));
}

TEST(CdReaderTest, HandsOverEverySectorInPlanOrderAcrossTheRingAndPastDataTracks) {
  for (CdByteOrder order : {CdByteOrder::LittleEndian, CdByteOrder::BigEndian}) {
    auto drive = std::make_shared<ControlledDrive>(MixedToc(), order);
    const CdPlayPlan plan = MakeCdPlayPlan(drive->Toc(), 190, 450);
    ASSERT_EQ(plan.sectors, 200u);  // more than the ring holds
    CdReader reader;
    reader.Start(drive, plan);
    // Pieces that straddle sectors, as the engine's blocks do.
    std::vector<float> out(2 * 1000);
    std::uint64_t at = 0;
    while (at < plan.sectors * 588) {
      const CdReader::Taken taken = reader.Take(at, out.data(), 1000, true);
      ASSERT_GT(taken.frames, 0u) << at;
      ASSERT_FALSE(taken.failed);
      for (std::size_t i = 0; i < taken.frames; ++i) {
        const std::uint64_t frame = at + i;
        const std::int32_t sector = plan.SectorAt(frame / 588);
        ASSERT_EQ(out[2 * i], Level(sector)) << frame;
        ASSERT_EQ(out[2 * i + 1], Level(static_cast<int>(frame % 588))) << frame;
      }
      at += taken.frames;
    }
    EXPECT_EQ(reader.Take(at, out.data(), 1000, true).frames, 0u);
    for (const auto& [sector, count] : drive->Reads()) {
      EXPECT_TRUE(sector + static_cast<std::int32_t>(count) <= 200 || sector >= 260)
          << "read the data track at " << sector;
    }
  }
}

TEST(CdReaderTest, ASectorThatCannotBeReadEndsWhatCanBeTakenThere) {
  auto drive = std::make_shared<ControlledDrive>(MixedToc(), CdByteOrder::LittleEndian);
  drive->FailFrom(30);
  CdReader reader;
  reader.Start(drive, MakeCdPlayPlan(drive->Toc(), 0, 100));
  std::vector<float> out(2 * 588 * 100);
  std::uint64_t at = 0;
  CdReader::Taken taken;
  do {
    taken = reader.Take(at, out.data(), 588 * 100, true);
    at += taken.frames;
  } while (taken.frames > 0 && !taken.failed);
  EXPECT_TRUE(taken.failed);
  EXPECT_EQ(at, 25u * 588);  // the whole chunk holding sector 30 is lost, after a second try
  int triesAt25 = 0;
  for (const auto& read : drive->Reads()) triesAt25 += read.first == 25;
  EXPECT_EQ(triesAt25, 2);
}

TEST(CdTransportTest, ALateDriveMakesSilenceAndThePositionWaitsForIt) {
  NoticeRecorder notices;
  auto drive = std::make_shared<ControlledDrive>(MixedToc(), CdByteOrder::LittleEndian);
  CdTransport transport(std::make_shared<MciNoticeSlot>(7), false);
  transport.Load(drive, MCI_NOTIFY_FAILURE);
  drive->Block();
  transport.Play(100, 102, TestWindow());
  std::vector<float> out(2 * 512, 0.0f);
  transport.Render(out.data(), 512);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
  EXPECT_EQ(transport.Position(), 100);
  EXPECT_EQ(transport.Mode(), CdPlayMode::Playing);
  drive->Release();

  // Once the drive delivers, the play starts with its first frame: nothing was skipped.
  std::vector<float> played;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (transport.Mode() == CdPlayMode::Playing && std::chrono::steady_clock::now() < deadline) {
    std::fill(out.begin(), out.end(), 0.0f);
    transport.Render(out.data(), 512);
    played.insert(played.end(), out.begin(), out.end());
  }
  // The play's end sounds from the transport's tail after the play is over.
  for (std::size_t tail = 0; tail < CdTransport::kTailFrames; tail += 512) {
    std::fill(out.begin(), out.end(), 0.0f);
    transport.Render(out.data(), 512);
    played.insert(played.end(), out.begin(), out.end());
  }
  const auto first = std::find_if(played.begin(), played.end(), [](float s) { return s != 0.0f; });
  ASSERT_NE(first, played.end());
  const std::size_t start = static_cast<std::size_t>(first - played.begin()) / 2 * 2;
  ASSERT_GE(played.size(), start + 2 * 2 * 588);
  EXPECT_EQ(played[start], Level(100));
  EXPECT_EQ(played[start + 3], Level(1));  // frame 1 of sector 100; frame 0's right sample is 0
  EXPECT_EQ(played[start + 2 * 588], Level(101));
  EXPECT_EQ(transport.Position(), 102);
  // The render holds the notice back; the engine has it posted right after, off the render thread.
  EXPECT_TRUE(notices.Take().empty());
  transport.DeliverNotices();
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(posted[0].deviceId, 7u);
}

}  // namespace
