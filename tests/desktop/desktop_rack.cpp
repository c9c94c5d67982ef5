// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/desktop_rack.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sndfile.h>

#include "platform/mci/mci.h"
#include "platform/media/cd_settings.h"
#include "platform/media/line_gain.h"
#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "tests/midi/midi_songs.h"

// Takes back what would outlive the fixture's members: the window class, the CD drive override and
// the gains. Left as they are, they would carry over into the next test. A test may have closed
// the rack itself, so the window is closed only if it still exists.
void DesktopRack::TearDown() {
  if (IsWindow(Rack.mainWindow)) {
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  // What the close left in the queue runs before the window class goes.
  Settle();
  UnregisterClass(kRackClassName);
  OverrideCdDriveSetting("");
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd, AudioLine::Line, AudioLine::Mic})
    SetLineGain(line, {});
  SetMasterGain({});
}

TestDisc DesktopRack::WriteDisc(const std::string& name, const std::vector<TestTrack>& tracks) {
  return WriteTestDisc(dir.Path(), name, tracks);
}

std::string DesktopRack::WriteSong(const std::string& name, unsigned ms) {
  const Bytes song = NoteSong(0, 69, 0, ms);
  std::ofstream out(Path(name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
  return Path(name);
}

std::string DesktopRack::WriteSound(const std::string& name) {
  WriteSoundFile(Path(name), 2, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(44100, 2));
  return Path(name);
}

std::string DesktopRack::WriteTone(const std::string& name, int tone, double seconds) {
  // The fraction of a frame is cut off: 0.5 seconds give 22050 frames, which are 44100 interleaved
  // samples.
  const std::size_t frames = static_cast<std::size_t>(seconds * kFramesPerSecond);
  std::vector<float> samples(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    samples[2 * f] = samples[2 * f + 1] =
        0.5f * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * tone * static_cast<double>(f) / kFramesPerSecond));
  }
  WriteSoundFile(Path(name), 2, 44100, SF_FORMAT_PCM_16, samples);
  return Path(name);
}

std::string DesktopRack::WriteText(const std::string& name, const std::string& text) {
  std::ofstream out(Path(name), std::ios::binary);
  out << text;
  return Path(name);
}

void DesktopRack::WriteSettings(const std::string& text) {
  std::filesystem::create_directories(dir.File("config/jov300"));
  std::ofstream out(dir.File("config/jov300/jov.ini"), std::ios::binary);
  out << text;
}

std::string DesktopRack::ReadSettings() const {
  std::ifstream in(dir.File("config/jov300/jov.ini"), std::ios::binary);
  // A settings file that is not there reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void DesktopRack::Start(const std::vector<std::string>& files) {
  // A failed assertion here ends Start, not the test that called it. The timer can be stopped only
  // after the start, which provides the window it belongs to.
  ASSERT_TRUE(StartRack(SortLaunchFiles(files)));
  KillTimer(Rack.mainWindow, kRackTimerId);
  Settle();
  // Output from the start itself is dropped, so that Heard begins with its own first frame.
  engine->TakeRenderedOutput();
}

void DesktopRack::Command(unsigned id, unsigned long long lParam) {
  SendMessage(Rack.mainWindow, WM_COMMAND, id, static_cast<LParam>(lParam));
  Settle();
}

void DesktopRack::Tick() {
  RackTimerProc(Rack.mainWindow, WM_TIMER, kRackTimerId, 0);
  Settle();
}

void DesktopRack::Settle() {
  Message message;
  // The count keeps messages that go on queuing others from hanging the test. WM_QUIT ends the
  // loop too, and what is queued behind it stays there.
  for (int guard = 0; guard < 100000 && PeekMessage(&message, PM_REMOVE); ++guard) {
    if (message.message == WM_QUIT) {
      break;
    }
    DispatchMessage(&message);
  }
}

void DesktopRack::Play(std::size_t frames) {
  while (frames > 0) {
    // The last block is the remainder: 22050 frames are 43 blocks of 512 and one of 34.
    const std::size_t block = frames < 512 ? frames : 512;
    engine->RenderFrames(block);
    frames -= block;
    Settle();
  }
  engine->TakeRenderedOutput();
}

std::vector<float> DesktopRack::Heard(std::size_t frames) {
  std::vector<float> heard;
  while (frames > 0) {
    const std::size_t block = frames < 512 ? frames : 512;
    engine->RenderFrames(block);
    const std::vector<float> rendered = engine->TakeRenderedOutput();
    heard.insert(heard.end(), rendered.begin(), rendered.end());
    frames -= block;
    Settle();
  }
  return heard;
}

std::string DesktopRack::Reply(const std::string& command) {
  // Starts empty, so a command that writes no reply gives "", which tests compare against.
  char reply[128] = "";
  mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  return reply;
}
