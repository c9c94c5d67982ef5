// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's WAVE and MASTER settings heard in what the audio engine plays:
// a wave element on the WAVE line, rendered on the engine's manual clock.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "mixer/mixer_state.h"
#include "platform/mci/mci_notice.h"
#include "platform/media/audio_engine.h"
#include "platform/media/wave_file.h"
#include "platform/media/wave_transport.h"
#include "tests/support/rack_fixture.h"

namespace {

// Plays a generated tone through the audio engine while the rack runs, and measures how panel
// commands change its loudness. The fixture starts the rack, writes the tone to a temporary file,
// opens it and attaches a transport to the engine. The test then alternates commands sent to the
// main window with blocks rendered on demand, and compares their RMS values.
constexpr int kRate = 44100;
constexpr int kFrames = kRate;  // one second of tone

std::string WriteTone(const std::string& path) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    return sf_strerror(nullptr);
  }
  std::vector<float> samples(2 * kFrames);
  for (int i = 0; i < kFrames; ++i) {
    samples[2 * i] = samples[2 * i + 1] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / kRate));
  }
  // Counts frames, not floats: kFrames stereo frames use up the 2 * kFrames values filled in
  // above.
  sf_writef_float(file, samples.data(), kFrames);
  sf_close(file);
  return "";
}

double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) {
    sum += double{s} * s;
  }
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class WaveOnTheEngine : public RackFixture {
 protected:
  void SetUp() override {
    RackFixture::SetUp();
    StartRackAndSettle();
    path_ = ::testing::TempDir() + "/mixer-tone-" + std::to_string(getpid()) + ".wav";
    ASSERT_EQ(WriteTone(path_), "");
    std::unique_ptr<WaveElement> element;
    ASSERT_EQ(OpenWaveFile(path_, element), 0u);
    engine_ = AudioEngine::CreateManual();
    transport_ = std::make_shared<WaveTransport>(std::shared_ptr<WaveElement>(std::move(element)),
                                                 std::make_shared<MciNoticeSlot>(1), *engine_);
    engine_->AddSource(transport_);
    transport_->Play(0, kFrames, nullptr);
    Loudness();  // past the converter's start
  }

  void TearDown() override {
    // TearDown also runs after a failed ASSERT in SetUp, and before CreateManual engine_ is still
    // null.
    if (engine_ != nullptr) {
      engine_->RemoveSource(transport_.get());
      transport_->Shutdown();
    }
    std::remove(path_.c_str());
    RackFixture::TearDown();
  }

  // The loudness of the next 2048 frames played.
  double Loudness() {
    // Discards what was rendered earlier, so the RMS covers only the block rendered next.
    engine_->TakeRenderedOutput();
    engine_->RenderFrames(2048);
    return Rms(engine_->TakeRenderedOutput());
  }

  static void Command(unsigned id) { SendMessage(Rack.mainWindow, WM_COMMAND, id, 0); }

  std::string path_;
  std::shared_ptr<AudioEngine> engine_;
  std::shared_ptr<WaveTransport> transport_;
};

TEST_F(WaveOnTheEngine, WaveStepDownIsQuieterAndMutesAreSilent) {
  const double full = Loudness();
  // Without sound at the start, the later checks for silence would prove nothing.
  ASSERT_GT(full, 0.05);
  Command(5009);
  Command(5009);
  ASSERT_EQ(Mixer.selectedChannel, kWaveChannel);
  Command(5005);
  const double stepped = Loudness();
  EXPECT_LT(stepped, full * 0.9);
  EXPECT_GT(stepped, full * 0.3);

  Command(5003);
  // Exactly 0.0 needs every sample to be zero; a merely faint signal fails.
  EXPECT_EQ(Loudness(), 0.0);
  Command(5003);
  // At 44100 Hz a 440 Hz period is about 100.2 frames, so 2048 frames hold no whole number of
  // periods and the RMS can shift slightly from block to block.
  EXPECT_NEAR(Loudness(), stepped, stepped * 0.05);

  Command(5008);
  Command(5008);
  ASSERT_EQ(Mixer.selectedChannel, kMaster);
  Command(5003);
  EXPECT_EQ(Loudness(), 0.0);
}

}  // namespace
