// SPDX-License-Identifier: GPL-3.0-or-later
// The whole rack as the desktop meets it: started with files, handed files by
// a later start, driven by the media keys. Real devices on the engine's
// manual clock, media the test writes (a disc image of tones, a MIDI song, a
// sound file), a UI driver that answers every modal window, and the 200 ms
// timer stopped so that the test runs each tick itself.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/launch_files.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"
#include "tests/support/recording_ui_driver.h"

class DesktopRack : public ::testing::Test {
 protected:
  void TearDown() override;

  // A disc image of tracks of the given sectors, named name.cue.
  TestDisc WriteDisc(const std::string& name, const std::vector<TestTrack>& tracks);
  // A MIDI song of one note, lasting ms.
  std::string WriteSong(const std::string& name, unsigned ms = 3000);
  // A second of a 16-bit stereo sound at 44100 Hz.
  std::string WriteSound(const std::string& name);
  // A sound of a tone of 441 Hz times tone, as the disc images' tracks have
  // (tests/cd/tone_track.h tells it), in 16-bit stereo at 44100 Hz.
  std::string WriteTone(const std::string& name, int tone, double seconds);
  std::string WriteText(const std::string& name, const std::string& text);
  std::string Path(const std::string& name) const { return dir.File(name); }
  // Writes jov.ini.
  void WriteSettings(const std::string& text);
  std::string ReadSettings() const;

  // Starts the rack with the files (after sorting them as the command line
  // does; a message box about those that do not open is answered), its timer
  // held; runs what it queued.
  void Start(const std::vector<std::string>& files = {});
  static void Command(unsigned id, unsigned long long lParam = 0);
  static void Tick();
  static void Settle();
  // Renders frames in the engine's blocks, the window answering between them.
  void Play(std::size_t frames);
  // The same, giving what was rendered (interleaved stereo).
  std::vector<float> Heard(std::size_t frames);

  static std::string Reply(const std::string& command);

  ScratchDir dir;
  ManualEngine engine;
  RecordingUiDriver ui;
};

inline constexpr std::size_t kFramesPerSecond = 44100;
