// SPDX-License-Identifier: GPL-3.0-or-later
// The output pacer against a simulated device on a virtual clock: how late a
// mixer change is heard, how often the thread wakes, and what happens when
// the device has a latency of its own or the thread wakes late or early.
#include "platform/media/output_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Clock = PacedOutput::Clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr unsigned kRate = 44100;

// Plays what is written at kRate frames a second of virtual time. Every
// written frame is stamped with the time it is heard; the first frame of each
// level is kept, so the test can tell when a change reached the listener.
class SimulatedDevice final : public PacedOutput {
 public:
  struct Heard {
    float level;
    Clock::time_point when;
  };

  SimulatedDevice(milliseconds ownLatency, int lateEvery, milliseconds lateBy, int earlyEvery)
      : ownLatency_(ownLatency), lateEvery_(lateEvery), lateBy_(lateBy), earlyEvery_(earlyEvery) {}

  // A sink that takes everything at once and always says it holds nothing.
  void ReportNothing() { reportNothing_ = true; }

  long Delay() override {
    if (reportNothing_) return 0;
    Advance();
    if (dry_) {
      dry_ = false;
      return -1;
    }
    return static_cast<long>(std::lround(queued_)) + OwnFrames();
  }
  bool Write(const float* frames, std::size_t count) override {
    ++writes_;
    if (reportNothing_) return true;
    Advance();
    const bool wasDry = dry_;
    dry_ = false;
    for (std::size_t i = 0; i < count; ++i) {
      const float level = frames[2 * i];
      if (heard_.empty() || heard_.back().level != level) {
        const double ahead = queued_ + OwnFrames() + static_cast<double>(i);
        heard_.push_back({level, now_ + nanoseconds(static_cast<long long>(ahead * 1e9 / kRate))});
      }
    }
    queued_ += static_cast<double>(count);
    playing_ = true;
    return !wasDry;
  }
  Clock::time_point Now() override { return now_; }
  void SleepUntil(Clock::time_point when) override {
    ++sleeps_;
    if (earlyEvery_ > 0 && sleeps_ % earlyEvery_ == 0) {
      now_ += (when - now_) / 3;  // a spurious early return
      return;
    }
    if (when > now_) now_ = when;
    if (lateEvery_ > 0 && sleeps_ % lateEvery_ == 0) now_ += lateBy_;
  }

  const std::vector<Heard>& HeardLevels() const { return heard_; }
  int DryCount() const { return dryCount_; }
  long Writes() const { return writes_; }

 private:
  long OwnFrames() const { return static_cast<long>(ownLatency_.count() * kRate / 1000); }
  void Advance() {
    const double elapsed = std::chrono::duration<double>(now_ - advanced_).count() * kRate;
    advanced_ = now_;
    if (!playing_) return;
    queued_ -= elapsed;
    if (queued_ < 0) {
      queued_ = 0;
      playing_ = false;
      dry_ = true;
      ++dryCount_;
    }
  }

  milliseconds ownLatency_;
  int lateEvery_;
  milliseconds lateBy_;
  int earlyEvery_;
  Clock::time_point now_{};
  Clock::time_point advanced_{};
  double queued_ = 0;
  bool playing_ = false;
  bool dry_ = false;
  int dryCount_ = 0;
  long sleeps_ = 0;
  long writes_ = 0;
  bool reportNothing_ = false;
  std::vector<Heard> heard_;
};

// A tone whose level is the mixer's: the number of changes made so far, read
// when the block is rendered. The changes come at irregular times.
class MixerTone final : public BlockFill {
 public:
  explicit MixerTone(PacedOutput& device) : device_(device) {
    auto t = Clock::time_point{} + milliseconds(500);
    for (int i = 0; i < 120; ++i) {
      changes_.push_back(t);
      t += milliseconds(61 + (i * 37) % 89);
    }
  }
  void Fill(float* out, std::size_t count) override {
    float level = 1.0f;
    for (const auto& change : changes_) {
      if (change <= device_.Now()) level += 1.0f;
    }
    for (std::size_t i = 0; i < 2 * count; ++i) out[i] = level;
  }
  const std::vector<Clock::time_point>& Changes() const { return changes_; }

 private:
  PacedOutput& device_;
  std::vector<Clock::time_point> changes_;
};

struct PacerCase {
  const char* name;
  milliseconds ownLatency;
  int lateEvery;
  milliseconds lateBy;
  int earlyEvery;
  int mostDry;                     // times the device may run dry (after the start)
  milliseconds mostChangeToHeard;  // beyond the device's own latency
};

class OutputPacerTest : public ::testing::TestWithParam<PacerCase> {};

TEST_P(OutputPacerTest, MixerChangeHeardSoonWithFewWakeUps) {
  const PacerCase& c = GetParam();
  SimulatedDevice device(c.ownLatency, c.lateEvery, c.lateBy, c.earlyEvery);
  MixerTone tone(device);
  OutputPacer pacer(device, OutputPacer::Settings{});
  const auto end = tone.Changes().back() + milliseconds(300);
  while (device.Now() < end) pacer.Step(tone);

  EXPECT_LE(device.DryCount(), c.mostDry) << c.name;
  const auto timing = pacer.CurrentTiming();
  const double seconds = std::chrono::duration<double>(device.Now() - Clock::time_point{}).count();
  // One wake-up a block (30 a second), a few more for early returns.
  const double wakeups = static_cast<double>(timing.wakeups) / seconds;
  EXPECT_LE(wakeups, c.earlyEvery > 0 ? 40.0 : 31.0) << c.name;
  EXPECT_GE(static_cast<double>(timing.blocks) / seconds, 29.0) << c.name;

  // Every change is heard, in order, and soon after it was made: the first
  // frame of level k + 2 is heard within the bound of change k.
  const auto& heard = device.HeardLevels();
  nanoseconds worst{0};
  std::size_t found = 0;
  for (std::size_t k = 0; k < tone.Changes().size(); ++k) {
    const float level = static_cast<float>(k) + 2.0f;
    for (const auto& h : heard) {
      if (h.level == level) {
        worst = std::max(worst, std::chrono::duration_cast<nanoseconds>(h.when - tone.Changes()[k]));
        ++found;
        break;
      }
    }
  }
  EXPECT_EQ(found, tone.Changes().size()) << c.name;
  EXPECT_LE(worst, c.ownLatency + c.mostChangeToHeard)
      << c.name << ": worst " << std::chrono::duration<double, std::milli>(worst).count() << " ms";
  // The pacer's own account of it is no better than what was heard.
  EXPECT_GE(timing.changeToHeard + milliseconds(1), worst) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Devices, OutputPacerTest,
                         ::testing::Values(
                             // A card's ring: the block (33 ms) plus the margin (10 ms).
                             PacerCase{"card", milliseconds(0), 0, milliseconds(0), 0, 0, milliseconds(45)},
                             // A sound server behind ALSA holds 40 ms of its own: the pacer adds
                             // it to its margin once it sees it and neither starves nor spins.
                             PacerCase{"server", milliseconds(40), 0, milliseconds(0), 0, 0, milliseconds(45)},
                             // Now and then the thread wakes 12 ms late: the first such time the
                             // device runs dry, the margin grows by 5 ms, and it never runs dry
                             // again; a change is heard late by the lateness, never more.
                             PacerCase{"late", milliseconds(0), 50, milliseconds(12), 0, 1, milliseconds(45 + 5 + 12)},
                             // Sleeps that return early cost a wake-up, never a block.
                             PacerCase{"early", milliseconds(0), 0, milliseconds(0), 4, 0, milliseconds(45)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputPacerTest, SinkThatReportsNoDelayIsPacedByTheClock) {
  SimulatedDevice device(milliseconds(0), 0, milliseconds(0), 0);
  device.ReportNothing();
  MixerTone tone(device);
  OutputPacer pacer(device, OutputPacer::Settings{});
  long steps = 0;
  while (device.Now() < Clock::time_point{} + std::chrono::seconds(2) && steps < 100000) {
    pacer.Step(tone);
    ++steps;
  }
  EXPECT_LT(steps, 100000) << "the pacer never let time pass";
  // At most a block every half block's time: 60 a second, never a spin.
  EXPECT_LE(pacer.CurrentTiming().wakeups, 2u * 62u);
  EXPECT_LE(device.Writes(), 2 * 62 + 10);
}

TEST(OutputPacerTest, DryDeviceStartsAgainWithTheMarginRefilled) {
  // Every 20th wake-up is a whole 200 ms late (a suspended machine): each
  // time the device runs dry, and each time the sound resumes after the
  // margin of silence instead of stopping.
  SimulatedDevice device(milliseconds(0), 20, milliseconds(200), 0);
  MixerTone tone(device);
  OutputPacer pacer(device, OutputPacer::Settings{});
  const auto end = Clock::time_point{} + std::chrono::seconds(5);
  while (device.Now() < end) pacer.Step(tone);
  const auto timing = pacer.CurrentTiming();
  EXPECT_GE(timing.underruns, 5u);
  EXPECT_LE(timing.marginFrames, OutputPacer::Settings{}.mostMargin);
  EXPECT_GE(static_cast<double>(timing.blocks), 5.0 * 30.0 * 0.7);
  const auto& heard = device.HeardLevels();
  ASSERT_FALSE(heard.empty());
  EXPECT_GE(heard.back().level, 40.0f);  // the changes of the last seconds were heard
}

}  // namespace
