// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's mix on the manual clock: lines and their gains, the master,
// clipping, and what the record route sends to a recording.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/audio_engine.h"
#include "platform/media/audio_settings.h"
#include "platform/media/line_gain.h"
#include "platform/media/record_route.h"

namespace {

// A source that plays one constant stereo value on its line.
class ConstantSource : public EngineSource {
 public:
  ConstantSource(AudioLine line, float left, float right) : line_(line), left_(left), right_(right) {}
  AudioLine Line() const override { return line_; }
  // Fills a block of interleaved stereo, left at 2f and right at 2f + 1. The false it returns
  // reports that no play has ended; CountingSource below returns true to report one.
  bool Render(float* out, std::size_t frames) override {
    for (std::size_t f = 0; f < frames; ++f) {
      out[2 * f] = left_;
      out[2 * f + 1] = right_;
    }
    return false;
  }

 private:
  AudioLine line_;
  float left_, right_;
};

// Keeps every sample handed to it, two floats a frame, in order of arrival. No lock guards got, so
// the tests read it only once RenderFrames has returned.
class CollectingSink : public EngineSink {
 public:
  bool Capture(const float* in, std::size_t frames) override {
    got.insert(got.end(), in, in + frames * 2);
    return false;
  }
  std::vector<float> got;
};

// Each test gets a new fixture, and with it a new manual engine without sources or sinks. Gains
// and the record route are set through free functions and not through the engine, so they would
// outlive it.
class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Puts back what a test may have changed. RecordRouteTest, for one, sets the master to 0,
    // which would silence any later test in the same process.
    for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd, AudioLine::Line, AudioLine::Mic})
      SetLineGain(line, {});
    SetMasterGain({});
    SetRecordRoute({});
  }
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
};

TEST_F(EngineTest, RendersExactlyTheFramesAskedFor) {
  EXPECT_TRUE(engine->ManualClock());
  EXPECT_EQ(engine->BackendName(), "manual");
  // The counts lie just below, on and just above 512, and well past it, so a request rounded to a
  // multiple of 512 would show.
  for (std::size_t n : {1u, 511u, 512u, 513u, 5000u}) {
    const std::uint64_t before = engine->FramesRendered();
    engine->RenderFrames(n);
    EXPECT_EQ(engine->FramesRendered() - before, n);
    // Taking the output also empties it: each round expects its own n * 2 samples, such as 1026
    // for 513 frames, and nothing of the rounds before.
    EXPECT_EQ(engine->TakeRenderedOutput().size(), n * 2);
  }
  engine->KeepRenderedOutput(false);
  engine->RenderFrames(100);
  EXPECT_TRUE(engine->TakeRenderedOutput().empty());
}

TEST_F(EngineTest, EachLineHasItsGainAndTheMasterScalesAll) {
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Wave, 0.1f, 0.1f));
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Wave, 0.1f, 0.0f));
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Midi, 0.2f, 0.2f));
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Cd, 0.4f, 0.4f));
  SetLineGain(AudioLine::Wave, {0.5f, 1.0f});
  SetLineGain(AudioLine::Midi, {0.0f, 0.5f});
  SetLineGain(AudioLine::Cd, {1.0f, 0.25f});
  SetLineGain(AudioLine::Line, {0.0f, 0.0f});  // capture lines do not reach the output
  SetMasterGain({0.5f, 2.0f});
  // Twenty floats are ten stereo frames, as many as are rendered next, so a leak of the capture
  // input would show from the first frame on.
  engine->InjectCapture(std::vector<float>(20, 0.9f).data(), 10);
  engine->RenderFrames(10);
  const std::vector<float> out = engine->TakeRenderedOutput();
  // Left: WAVE (0.1 + 0.1) * 0.5 = 0.1, MIDI 0, CD 0.4, together 0.5, and 0.25 after the master.
  // Right: 0.1 + 0.1 + 0.1 = 0.3, and 0.6 after the master. Both stay under 1, so clipping plays
  // no part.
  EXPECT_FLOAT_EQ(out[0], (0.2f * 0.5f + 0.0f + 0.4f) * 0.5f);
  EXPECT_FLOAT_EQ(out[1], (0.1f + 0.2f * 0.5f + 0.4f * 0.25f) * 2.0f);
  // Index 18 is the left sample of the tenth and last frame; the gains hold through the whole
  // request.
  EXPECT_EQ(out[18], out[0]);
}

TEST_F(EngineTest, OutputIsClipped) {
  // Each source is within range by itself; only the sums, 1.6 and -1.6, go beyond it. So the limit
  // has to be applied after mixing.
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Wave, 0.8f, -0.8f));
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Cd, 0.8f, -0.8f));
  engine->RenderFrames(4);
  const std::vector<float> out = engine->TakeRenderedOutput();
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], -1.0f);
}

TEST_F(EngineTest, RemovedSourceIsSilent) {
  auto source = std::make_shared<ConstantSource>(AudioLine::Wave, 0.5f, 0.5f);
  engine->AddSource(source);
  // A source is removed by its address. The test's own shared pointer keeps that address valid
  // during the call.
  engine->RemoveSource(source.get());
  engine->RenderFrames(8);
  for (float s : engine->TakeRenderedOutput()) EXPECT_EQ(s, 0.0f);
}

struct RouteCase {
  const char* name;
  // The flags stand in the order LINE, MIDI, CD, MIC, as the cases below show.
  RecordRoute route;
  // Checked against a right sample too, which works because every input in the test is equal on
  // both channels.
  float expectedLeft;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RecordRouteTest : public EngineTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RecordRouteTest, RecordingGetsTheChosenSources) {
  // Capture input 0.5; LINE gain 0.5, MIC gain 0.25; MIDI plays 0.1 at gain 1, CD 0.2 at gain 0.5.
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Midi, 0.1f, 0.1f));
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Cd, 0.2f, 0.2f));
  engine->AddSource(std::make_shared<ConstantSource>(AudioLine::Wave, 0.3f, 0.3f));  // never recorded
  SetLineGain(AudioLine::Line, {0.5f, 0.5f});
  SetLineGain(AudioLine::Mic, {0.25f, 0.25f});
  SetLineGain(AudioLine::Cd, {0.5f, 0.5f});
  SetMasterGain({0.0f, 0.0f});  // the master does not touch what is recorded
  SetRecordRoute(GetParam().route);
  auto sink = std::make_shared<CollectingSink>();
  engine->AddSink(sink);
  // As many capture frames as are rendered, so the input lasts to the final sample and the last
  // check sees the same sum as the first.
  engine->InjectCapture(std::vector<float>(2000, 0.5f).data(), 1000);
  engine->RenderFrames(1000);
  // An assertion and not an expectation, since the lines after it index into got.
  ASSERT_EQ(sink->got.size(), 2000u);
  EXPECT_FLOAT_EQ(sink->got[0], GetParam().expectedLeft);
  EXPECT_FLOAT_EQ(sink->got[1999], GetParam().expectedLeft);
}

// One capture input feeds both LINE and MIC: 0.5 * 0.5 = 0.25 and 0.5 * 0.25 = 0.125. MIDI gives
// 0.1 * 1 and CD 0.2 * 0.5, so all four add up to 0.575.
INSTANTIATE_TEST_SUITE_P(Routes, RecordRouteTest,
                         ::testing::Values(RouteCase{"line", {true, false, false, false}, 0.25f},
                                           RouteCase{"mic", {false, false, false, true}, 0.125f},
                                           RouteCase{"midi", {false, true, false, false}, 0.1f},
                                           RouteCase{"cd", {false, false, true, false}, 0.1f},
                                           RouteCase{"all", {true, true, true, true}, 0.25f + 0.125f + 0.1f + 0.1f},
                                           RouteCase{"none", {false, false, false, false}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, InjectedCaptureIsUsedOnceThenSilence) {
  auto sink = std::make_shared<CollectingSink>();
  engine->AddSink(sink);
  const std::vector<float> signal = {0.1f, 0.2f, 0.3f, 0.4f};
  engine->InjectCapture(signal.data(), 2);
  // One frame more than was injected: the sink still gets three full frames, the last one zero,
  // and not a short block or the old input again. No gain or route is set here, so the test rests
  // on the defaults passing the input on unscaled.
  engine->RenderFrames(3);
  EXPECT_EQ(sink->got, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f}));
}

TEST_F(EngineTest, RunUntilRendersOnTheManualClockAndGivesUp) {
  // No device drives this engine, so RunUntil has to render by itself for the count to move. The
  // check below is for at least 2000, which leaves room to overshoot.
  EXPECT_TRUE(engine->RunUntil([&] { return engine->FramesRendered() >= 2000; }, 10000));
  EXPECT_GE(engine->FramesRendered(), 2000u);
  EXPECT_FALSE(engine->RunUntil([] { return false; }, 4096));
}

}  // namespace

// A source whose business the test switches.
class SwitchedSource : public ConstantSource {
 public:
  // Plays zeros, so the rest decision can depend on Busy alone and not on what is heard.
  SwitchedSource() : ConstantSource(AudioLine::Wave, 0.0f, 0.0f) {}
  bool Busy() const override { return busy; }
  bool busy = false;
};

// The rest decision, on the manual clock: how long nothing was busy, and what
// counts as busy.
TEST_F(EngineTest, TheOutputRestsOnlyAfterFiveSecondsWithNothingBusy) {
  auto source = std::make_shared<SwitchedSource>();
  engine->AddSource(source);
  EXPECT_TRUE(engine->Resting()) << "nothing has played since the start";

  source->busy = true;
  // No block is rendered between the switch and the check, so Wake alone has to end the rest.
  engine->Wake();
  EXPECT_FALSE(engine->Resting());
  // Ten seconds of sound, twice the time after which an idle engine rests.
  engine->RenderFrames(10 * AudioEngine::kMixRate);
  EXPECT_FALSE(engine->Resting()) << "a busy source keeps it awake however long";

  source->busy = false;
  // One block short of the rest time. The two blocks rendered next carry the idle time one block
  // past it.
  engine->RenderFrames(AudioEngine::kRestFrames - AudioEngine::kBlockFrames);
  EXPECT_FALSE(engine->Resting()) << "not before five seconds";
  engine->RenderFrames(2 * AudioEngine::kBlockFrames);
  EXPECT_TRUE(engine->Resting());

  // The source stays idle from here on, so the hold alone keeps the engine awake, even for twice
  // the rest time.
  engine->HoldCapture();  // a recording holds the capture input, even while paused
  EXPECT_FALSE(engine->Resting());
  engine->RenderFrames(2 * AudioEngine::kRestFrames);
  EXPECT_FALSE(engine->Resting());
  engine->ReleaseCapture();
  engine->RenderFrames(AudioEngine::kRestFrames + AudioEngine::kBlockFrames);
  EXPECT_TRUE(engine->Resting());
}

// On the device clock (the null output) a source can come and go while blocks
// are rendered: once RemoveSource returns, the render is not in it and never
// calls it again, and the engine's last hold on it is let go of off the
// render thread. A play's end reported by a block reaches a waiter.
class CountingSource : public EngineSource {
 public:
  AudioLine Line() const override { return AudioLine::Wave; }
  // Leaves the buffer alone; only the timing and the thread of the call matter here.
  bool Render(float*, std::size_t) override {
    inside.store(true);
    renderThread.store(std::this_thread::get_id());
    // Stretches the call while inside is set, so that RemoveSource has a good chance of arriving
    // in the middle of one.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    calls.fetch_add(1);
    inside.store(false);
    // Reads and clears the flag in one step, so one request gives exactly one reported end. The
    // cleared flag is also what the test waits for.
    return endNow.exchange(false);
  }
  // A default thread id matches no running thread, so a source that was never rendered counts as
  // destroyed elsewhere.
  ~CountingSource() override { destroyedOnRenderThread = std::this_thread::get_id() == renderThread.load(); }
  std::atomic<bool> inside{false};
  std::atomic<bool> endNow{false};
  std::atomic<int> calls{0};
  std::atomic<std::thread::id> renderThread{};
  // Static because it is read after the object is gone.
  static inline bool destroyedOnRenderThread = false;
};

TEST(EngineDeviceClockTest, ARemovedSourceIsNeverCalledAgainAndAWaiterHearsTheEnd) {
  AudioDeviceSettings settings;
  settings.nullOutput = true;
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateForDevices(settings, nullptr);
  // Repeated so that the removal falls at different moments of a block.
  for (int round = 0; round < 20; ++round) {
    auto source = std::make_shared<CountingSource>();
    CountingSource* raw = source.get();
    engine->AddSource(source);
    source->endNow.store(true);
    // The condition holds once a block has taken the flag, so it also proves that the source was
    // in use, and renderThread set, before it is removed.
    EXPECT_TRUE(engine->RunUntil([&] { return !raw->endNow.load(); }, 44100)) << "round " << round;
    engine->RemoveSource(raw);
    EXPECT_FALSE(raw->inside.load());
    // The count is taken after RemoveSource has returned; the pause then gives a stray call time
    // to show up in it.
    const int calls = raw->calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(raw->calls.load(), calls);
    // Gives up the test's own reference, so raw must not be used after this.
    source.reset();
    EXPECT_FALSE(CountingSource::destroyedOnRenderThread);
  }
}
