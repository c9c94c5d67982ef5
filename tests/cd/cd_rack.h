// SPDX-License-Identifier: GPL-3.0-or-later
// The whole rack started on a disc image the test writes, with the real
// cdaudio device on the manual clock: the test renders the sound, the
// notices reach the window's queue, and the tick runs when the test says.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/window/gdi.h"
#include "tests/cd/tone_track.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"
#include "tests/support/recording_ui_driver.h"

// The real media control with every command string sent through it kept.
class CommandLog : public MediaControl {
 public:
  CommandLog() { real_ = SetMediaControl(this); }
  ~CommandLog() override { SetMediaControl(nullptr); }
  unsigned SendString(const char* command, char* reply, unsigned replyLength, WindowHandle callback) override {
    commands.emplace_back(command);
    return real_->SendString(command, reply, replyLength, callback);
  }
  unsigned GetDeviceId(const char* alias) override { return real_->GetDeviceId(alias); }
  bool GetErrorString(unsigned error, char* text, unsigned length) override {
    return real_->GetErrorString(error, text, length);
  }
  unsigned SendCommand(unsigned deviceId, unsigned message, std::uintptr_t flags, void* params) override {
    return real_->SendCommand(deviceId, message, flags, params);
  }
  unsigned GetErrorDetail(char* text, unsigned length) override { return real_->GetErrorDetail(text, length); }
  // The commands that start with prefix, in order.
  std::vector<std::string> Starting(const std::string& prefix) const;

  std::vector<std::string> commands;

 private:
  MediaControl* real_ = nullptr;
};

class CdRackTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Writes a disc image and names it as the drive in the settings.
  void InsertDisc(const std::vector<TestTrack>& tracks, const std::string& name = "disc");
  // "Devices" / "CDAudio" as given (a path that may not exist).
  void UseDrive(const std::string& setting);
  // Starts the rack (it looks for a disc) with its timer held, and runs what it queued.
  void Start();

  static void Command(unsigned id);
  // One 200 ms tick of the rack's timer.
  static void Tick();
  // A held button's steps: the tick runs with the button down.
  static void HoldFor(unsigned command, int ticks);
  // Runs everything queued, paints and notices included.
  static void Settle();
  // Renders frames in the engine's blocks, the window answering between them
  // as it does while a device plays. Returns the rendered stereo samples.
  std::vector<float> Play(std::size_t frames);

  static std::string Reply(const std::string& command);
  static std::string Mode() { return Reply("status cdaudio mode"); }
  static std::string Position() { return Reply("status cdaudio position"); }
  // The track of "status cdaudio position".
  static int PositionTrack();

  ScratchDir dir;
  ManualEngine engine;
  CommandLog mci;
  RecordingUiDriver ui;
  TestDisc disc;
};

// The disc of most tests: three tracks of 2:10, 3:00 and 1:37 (seconds:frames).
inline const std::vector<TestTrack> kThreeTracks = {{160}, {225}, {112}};

inline constexpr std::size_t kFramesPerSecond = 44100;
inline constexpr std::size_t kFramesPerSector = 588;
