#include "tests/cd/cd_rack.h"

#include <cmath>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/media/line_gain.h"
#include "platform/profile/profile.h"
#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"

std::vector<std::string> CommandLog::Starting(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& command : commands) {
    if (command.rfind(prefix, 0) == 0) found.push_back(command);
  }
  return found;
}

void CdRackTest::TearDown() {
  if (IsWindow(Rack.mainWindow)) {
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  Settle();
  UnregisterClass(kRackClassName);
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd, AudioLine::Line, AudioLine::Mic})
    SetLineGain(line, {});
  SetMasterGain({});
}

void CdRackTest::InsertDisc(const std::vector<TestTrack>& tracks, const std::string& name) {
  disc = WriteTestDisc(dir.Path(), name, tracks);
  UseDrive(disc.cue);
}

void CdRackTest::UseDrive(const std::string& setting) {
  ASSERT_TRUE(WritePrivateProfileString("Devices", "CDAudio", setting.c_str(), "jov.ini"));
}

void CdRackTest::Start() {
  ASSERT_TRUE(StartRack());
  // The test is the clock: no tick comes by itself.
  KillTimer(Rack.mainWindow, kRackTimerId);
  Settle();
  engine->TakeRenderedOutput();
}

void CdRackTest::Command(unsigned id) {
  SendMessage(Rack.mainWindow, WM_COMMAND, id, 0);
  Settle();
}

void CdRackTest::Tick() {
  RackTimerProc(Rack.mainWindow, WM_TIMER, kRackTimerId, 0);
  Settle();
}

void CdRackTest::HoldFor(unsigned command, int ticks) {
  Shell.HeldButton = HeldButtonRecord{1, command};
  for (int i = 0; i < ticks; ++i) {
    Tick();
  }
  Shell.HeldButton = HeldButtonRecord{0, 0};
}

void CdRackTest::Settle() {
  Message message;
  for (int guard = 0; guard < 100000 && PeekMessage(&message, PM_REMOVE); ++guard) {
    if (message.message == WM_QUIT) {
      break;
    }
    DispatchMessage(&message);
  }
}

std::vector<float> CdRackTest::Play(std::size_t frames) {
  std::vector<float> out;
  out.reserve(frames * 2);
  while (frames > 0) {
    const std::size_t block = std::min<std::size_t>(frames, AudioEngine::kBlockFrames);
    engine->RenderFrames(block);
    const std::vector<float> rendered = engine->TakeRenderedOutput();
    out.insert(out.end(), rendered.begin(), rendered.end());
    frames -= block;
    Settle();
  }
  return out;
}

std::string CdRackTest::Reply(const std::string& command) {
  char reply[128] = "";
  mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  return reply;
}

int CdRackTest::PositionTrack() { return std::atoi(Position().c_str()); }

int ToneTrack(const std::vector<float>& samples, std::size_t firstFrame, std::size_t frames) {
  // Goertzel at each track's tone; the strongest one that stands out wins.
  int best = 0;
  double bestPower = 0.0;
  double energy = 0.0;
  for (std::size_t f = firstFrame; f < firstFrame + frames && 2 * f < samples.size(); ++f) {
    energy += double{samples[2 * f]} * samples[2 * f];
  }
  if (energy < 1e-6) {
    return 0;
  }
  for (int track = 1; track <= 40; ++track) {
    const double w = 2.0 * M_PI * 441.0 * track / kFramesPerSecond;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t f = firstFrame; f < firstFrame + frames && 2 * f < samples.size(); ++f) {
      const double s0 = samples[2 * f] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = track;
    }
  }
  // A pure tone puts about half the block's energy times its length into its bin.
  return bestPower > 0.25 * energy * static_cast<double>(frames) / 2.0 * 0.5 ? best : 0;
}
