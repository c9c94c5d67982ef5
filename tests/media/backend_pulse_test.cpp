// SPDX-License-Identifier: GPL-3.0-or-later
// The output and capture on a real sound server (a private pulseaudio with a
// null sink and a 440 Hz sine source): the server sees the program by name,
// icon and role; what is rendered reaches the sink; the stream is corked at
// rest and runs again on a wake; the capture stream records the source; a
// server that dies ends a held capture and is joined again when it returns.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"
#include "tests/support/private_sound_server.h"

namespace {

using std::chrono::milliseconds;

constexpr double kPi = 3.14159265358979323846;

// Plays a 1 kHz tone at half scale and keeps what the capture brings.
class ToneRenderer final : public AudioRenderer {
 public:
  void Render(float* out, const float* capture, std::size_t frames) override {
    for (std::size_t i = 0; i < frames; ++i) {
      const float v = static_cast<float>(0.5 * std::sin(2 * kPi * 1000.0 * static_cast<double>(phase_++) / 44100.0));
      out[2 * i] = out[2 * i + 1] = v;
    }
    calls.fetch_add(1);
    if (capture != nullptr && keepCapture.load()) {
      std::lock_guard lock(mutex_);
      captured_.insert(captured_.end(), capture, capture + 2 * frames);
    }
  }
  bool Awake() const override { return awake.load(); }
  void CaptureLost() override { lost.store(true); }

  std::vector<float> Captured() {
    std::lock_guard lock(mutex_);
    return captured_;
  }

  std::atomic<bool> awake{true};
  std::atomic<bool> keepCapture{false};
  std::atomic<bool> lost{false};
  std::atomic<unsigned> calls{0};

 private:
  std::size_t phase_ = 0;
  std::mutex mutex_;
  std::vector<float> captured_;
};

// The root mean square of one channel, and the rate of its upward zero
// crossings over the frames that sound: a stretch the server filled with
// silence (a busy machine) lowers the level but not the pitch.
struct ToneReading {
  double rms = 0;
  double hertz = 0;
};
ToneReading Read(const std::vector<float>& stereo) {
  ToneReading r;
  const std::size_t frames = stereo.size() / 2;
  if (frames < 2) return r;
  double sum = 0;
  std::size_t crossings = 0;
  std::size_t sounding = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    sum += stereo[2 * i] * stereo[2 * i];
    if (std::fabs(stereo[2 * i]) > 1e-4f) ++sounding;
    if (i > 0 && stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) ++crossings;
  }
  r.rms = std::sqrt(sum / static_cast<double>(frames));
  if (sounding > 0) r.hertz = static_cast<double>(crossings) * 44100.0 / static_cast<double>(sounding);
  return r;
}

class PulseBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new PrivateSoundServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_->Running()) GTEST_SKIP() << server_->Problem();
    ASSERT_TRUE(server_->Start());
  }

  std::unique_ptr<AudioBackend> Open() {
    std::string report;
    std::unique_ptr<AudioBackend> backend = OpenPulseBackend(AudioDeviceSettings{}, report);
    EXPECT_NE(backend, nullptr) << report;
    return backend;
  }

  // What the sink's monitor hears for a while, as another client records it.
  std::vector<float> HearSink(double seconds) {
    const std::string path = ::testing::TempDir() + "/sink-monitor.raw";
    const std::string command =
        "timeout " + std::to_string(seconds) + " env PULSE_SERVER=" + std::string(std::getenv("PULSE_SERVER")) +
        " parec --latency-msec=20 --raw --format=float32le --channels=2 --rate=44100 -d testsink.monitor >" + path +
        " 2>/dev/null";
    // timeout ends parec, so its status is timeout's; -1 alone means no shell ran.
    EXPECT_NE(std::system(command.c_str()), -1) << command;
    std::vector<float> samples;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      float buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, sizeof(float), 4096, f)) > 0) samples.insert(samples.end(), buffer, buffer + n);
      std::fclose(f);
    }
    return samples;
  }

  // A null sink that was idle has rendered silence up to its longest latency
  // ahead (seconds), and takes a new stream's sound only after that: the
  // tests wait for it to catch up before they listen.
  static bool SinkCaughtUp() {
    return PrivateSoundServer::WaitFor(
        [] {
          const std::vector<std::string> streams = server_->SinkInputs();
          if (streams.size() != 1) return false;
          const std::size_t at = streams[0].find("Sink Latency: ");
          return at != std::string::npos && std::stol(streams[0].substr(at + 14)) < 100000;
        },
        milliseconds(5000));
  }

  static bool Has(const std::string& block, const std::string& line) { return block.find(line) != std::string::npos; }

  static PrivateSoundServer* server_;
};

PrivateSoundServer* PulseBackendTest::server_ = nullptr;

TEST_F(PulseBackendTest, TheServerSeesTheProgramAndHearsWhatItPlays) {
  ToneRenderer renderer;
  std::unique_ptr<AudioBackend> backend = Open();
  ASSERT_NE(backend, nullptr);
  backend->Start(renderer);
  std::vector<std::string> streams;
  ASSERT_TRUE(
      PrivateSoundServer::WaitFor([&] { return (streams = server_->SinkInputs()).size() == 1; }, milliseconds(2000)));
  const std::string& stream = streams[0];
  for (const char* line :
       {"application.name = \"JOV300 Sound Utility\"", "application.icon_name = \"org.jov300.jov300\"",
        "media.role = \"music\"", "media.name = \"Playback\"", "Corked: no"}) {
    EXPECT_TRUE(Has(stream, line)) << line << " in\n" << stream;
  }
  ASSERT_TRUE(SinkCaughtUp());
  // Half scale is 0.354 RMS; a machine too busy to render in time may leave a gap or two.
  const ToneReading heard = Read(HearSink(1.0));
  EXPECT_GT(heard.rms, 0.25);
  EXPECT_LT(heard.rms, 0.36);
  EXPECT_NEAR(heard.hertz, 1000.0, 25.0);
}

TEST_F(PulseBackendTest, TheStreamIsCorkedAtRestAndRunsAgainOnAWake) {
  ToneRenderer renderer;
  std::unique_ptr<AudioBackend> backend = Open();
  ASSERT_NE(backend, nullptr);
  backend->Start(renderer);
  ASSERT_TRUE(PrivateSoundServer::WaitFor([&] { return server_->SinkInputs().size() == 1; }, milliseconds(2000)));

  renderer.awake = false;
  EXPECT_TRUE(PrivateSoundServer::WaitFor(
      [&] {
        const std::vector<std::string> s = server_->SinkInputs();
        return s.size() == 1 && Has(s[0], "Corked: yes");
      },
      milliseconds(2000)));
  const unsigned resting = renderer.calls.load();
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(renderer.calls.load(), resting) << "a corked stream still asks for blocks";

  renderer.awake = true;
  const auto woken = std::chrono::steady_clock::now();
  backend->Wake();
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return renderer.calls.load() > resting; }, milliseconds(100)))
      << "the first block after a wake came late";
  EXPECT_LT(std::chrono::steady_clock::now() - woken, milliseconds(100));
  EXPECT_TRUE(PrivateSoundServer::WaitFor(
      [&] {
        const std::vector<std::string> s = server_->SinkInputs();
        return s.size() == 1 && Has(s[0], "Corked: no");
      },
      milliseconds(1000)));
}

TEST_F(PulseBackendTest, TheCaptureStreamRecordsTheSourceOnlyWhileHeld) {
  ToneRenderer renderer;
  std::unique_ptr<AudioBackend> backend = Open();
  ASSERT_NE(backend, nullptr);
  backend->Start(renderer);
  ASSERT_TRUE(SinkCaughtUp());  // the capture comes with the output's blocks
  EXPECT_TRUE(server_->SourceOutputs().empty()) << "the capture is opened only while a take needs it";

  ASSERT_TRUE(backend->SetCaptureActive(true));
  EXPECT_TRUE(backend->HasCapture());
  std::vector<std::string> outputs;
  ASSERT_TRUE(PrivateSoundServer::WaitFor([&] { return (outputs = server_->SourceOutputs()).size() == 1; },
                                          milliseconds(1000)));
  EXPECT_TRUE(Has(outputs[0], "media.name = \"Recording\"")) << outputs[0];
  EXPECT_TRUE(Has(outputs[0], "application.name = \"JOV300 Sound Utility\"")) << outputs[0];

  // A sine source that was idle has made its tone seconds ahead, hands that
  // over at once and then makes no more until its clock is there: what
  // comes in real time is the last second of a few.
  renderer.keepCapture = true;
  std::this_thread::sleep_for(milliseconds(3500));
  renderer.keepCapture = false;
  const std::vector<float> captured = renderer.Captured();
  ASSERT_GT(captured.size(), 2u * 44100);
  const ToneReading tone = Read(std::vector<float>(captured.end() - 2 * 44100, captured.end()));
  EXPECT_NEAR(tone.hertz, 440.0, 15.0);
  EXPECT_GT(tone.rms, 0.3);  // the source's half-scale tone, with no hole

  ASSERT_TRUE(backend->SetCaptureActive(false));
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return server_->SourceOutputs().empty(); }, milliseconds(1000)));
}

TEST_F(PulseBackendTest, AServerThatDiesEndsTheCaptureAndIsJoinedAgain) {
  if (!server_->CanRestart()) GTEST_SKIP() << "the server is not the test's own";
  ToneRenderer renderer;
  std::unique_ptr<AudioBackend> backend = Open();
  ASSERT_NE(backend, nullptr);
  backend->Start(renderer);
  ASSERT_TRUE(backend->SetCaptureActive(true));

  server_->Kill();
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return renderer.lost.load(); }, milliseconds(1000)));
  // The engine keeps its time meanwhile.
  const unsigned before = renderer.calls.load();
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return renderer.calls.load() > before + 5; }, milliseconds(1000)));

  ASSERT_TRUE(server_->Start());
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return server_->SinkInputs().size() == 1; }, milliseconds(4000)));
  ASSERT_TRUE(SinkCaughtUp());
  const ToneReading heard = Read(HearSink(0.5));
  EXPECT_GT(heard.rms, 0.2);
  EXPECT_NEAR(heard.hertz, 1000.0, 25.0);
}

// A server that goes away and comes back while the output rests: the stand-in
// that keeps the time rests too, and neither the server's return nor the end
// of the backend waits for it to wake.
TEST_F(PulseBackendTest, AServerThatDiesAndReturnsWhileTheOutputRestsHoldsNothingUp) {
  if (!server_->CanRestart()) GTEST_SKIP() << "the server is not the test's own";
  ToneRenderer renderer;
  renderer.awake = false;
  std::unique_ptr<AudioBackend> backend = Open();
  ASSERT_NE(backend, nullptr);
  backend->Start(renderer);
  ASSERT_TRUE(PrivateSoundServer::WaitFor([&] { return server_->SinkInputs().size() == 1; }, milliseconds(2000)));
  server_->Kill();
  std::this_thread::sleep_for(milliseconds(300));  // the stand-in starts and rests
  ASSERT_TRUE(server_->Start());
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return server_->SinkInputs().size() == 1; }, milliseconds(4000)));

  server_->Kill();
  std::this_thread::sleep_for(milliseconds(300));
  std::atomic<bool> ended{false};
  std::thread closing([&] {
    backend.reset();
    ended = true;
  });
  const bool inTime = PrivateSoundServer::WaitFor([&] { return ended.load(); }, milliseconds(3000));
  if (!inTime) renderer.awake = true;  // lets a stuck stand-in go, so the test ends
  closing.join();
  EXPECT_TRUE(inTime) << "the backend's end waited for a resting stand-in";
  ASSERT_TRUE(server_->Start());
}

}  // namespace

namespace {

// The index the server gives a device in `pactl list short sinks|sources`, or "".
std::string DeviceIndex(const PrivateSoundServer& server, const char* kind, const std::string& name) {
  const std::string list = server.Pactl({"list", "short", kind});
  std::size_t line = 0;
  while (line < list.size()) {
    const std::size_t end = list.find('\n', line);
    const std::string row = list.substr(line, end - line);
    const std::size_t tab = row.find('\t');
    if (tab != std::string::npos && row.compare(tab + 1, name.size() + 1, name + "\t") == 0) return row.substr(0, tab);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return "";
}

TEST_F(PulseBackendTest, TheStreamsMoveToOtherDevicesOfTheServerAtOnce) {
  const std::string module = server_->Pactl({"load-module", "module-null-sink", "sink_name=othersink"});
  ASSERT_FALSE(module.empty());
  const std::string other = DeviceIndex(*server_, "sinks", "othersink");
  const std::string first = DeviceIndex(*server_, "sinks", "testsink");
  const std::string otherMonitor = DeviceIndex(*server_, "sources", "othersink.monitor");
  ASSERT_FALSE(other.empty());
  ToneRenderer renderer;
  std::unique_ptr<AudioBackend> backend = Open();
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(backend->SwitchesDevices());
  backend->Start(renderer);
  ASSERT_TRUE(backend->SetCaptureActive(true));
  auto playsOn = [&](const std::string& index) {
    return PrivateSoundServer::WaitFor(
        [&] {
          const std::vector<std::string> s = server_->SinkInputs();
          return s.size() == 1 && Has(s[0], "Sink: " + index + "\n");
        },
        milliseconds(2000));
  };
  ASSERT_TRUE(playsOn(first));

  AudioDeviceSettings settings;
  settings.output = "othersink";
  settings.input = "othersink.monitor";
  EXPECT_TRUE(backend->UseDevices(settings));
  EXPECT_TRUE(playsOn(other));
  EXPECT_TRUE(PrivateSoundServer::WaitFor(
      [&] {
        const std::vector<std::string> s = server_->SourceOutputs();
        return s.size() == 1 && Has(s[0], "Source: " + otherMonitor + "\n");
      },
      milliseconds(2000)));

  // A device the server does not have is no move: nothing changes.
  settings.output = "hw:0";
  EXPECT_FALSE(backend->UseDevices(settings));
  EXPECT_TRUE(playsOn(other));
  // The defaults again: back to the default sink.
  EXPECT_TRUE(backend->UseDevices(AudioDeviceSettings{}));
  EXPECT_TRUE(playsOn(first));
  backend->SetCaptureActive(false);
  backend.reset();
  server_->Pactl({"unload-module", module.substr(0, module.find('\n'))});
}

}  // namespace
