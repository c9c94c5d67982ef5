// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cd/cd_rack.h"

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
    // Searching backwards from position 0 can match only at the start, so a prefix further along
    // in a command does not count.
    if (command.rfind(prefix, 0) == 0) found.push_back(command);
  }
  return found;
}

// The window closes first and its queued messages run before its class is unregistered. The gains
// then return to their defaults, so that levels set by one test do not carry over into the next.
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
  // A failed ASSERT leaves only this helper; the test itself runs on.
  ASSERT_TRUE(StartRack());
  // The test is the clock: no tick comes by itself.
  KillTimer(Rack.mainWindow, kRackTimerId);
  Settle();
  // Sound rendered during start-up is dropped, so the first Play returns only its own frames.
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
  // Without this release, later ticks would still find the button held.
  Shell.HeldButton = HeldButtonRecord{0, 0};
}

void CdRackTest::Settle() {
  Message message;
  // The bound ends the loop even if handlers keep queueing new messages.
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
    // The last block may be shorter, so exactly the requested frames are rendered.
    const std::size_t block = std::min<std::size_t>(frames, AudioEngine::kBlockFrames);
    engine->RenderFrames(block);
    const std::vector<float> rendered = engine->TakeRenderedOutput();
    out.insert(out.end(), rendered.begin(), rendered.end());
    frames -= block;
    // Notices are handled before the next block, so a command they cause takes effect between
    // blocks.
    Settle();
  }
  return out;
}

std::string CdRackTest::Reply(const std::string& command) {
  // The buffer starts empty, so a command that writes no reply gives "".
  char reply[128] = "";
  mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  return reply;
}

// Conversion stops at the first colon: "02:00:01:10" gives 2, and a reply without a leading number
// gives 0.
int CdRackTest::PositionTrack() { return std::atoi(Position().c_str()); }
