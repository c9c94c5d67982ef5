// SPDX-License-Identifier: GPL-3.0-or-later
// Two ways to start the whole rack for the wave decks' tests:
//
// - ScriptedDecks: media control replaced by a recorder that answers from a
//   script, for the exact command strings, states and pixels;
// - LiveDecks: the real waveaudio device on the engine's manual clock, for
//   real files played to their end, the notices and what is heard.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/gdi.h"
#include "rack/rack_state.h"
#include "tests/media/media_test_support.h"
#include "tests/support/rack_fixture.h"
#include "tests/support/recording_ui_driver.h"
#include "wave/wave_deck.h"

// Sends a command to the main window as a button, menu or key would.
void Command(unsigned id);
// Runs everything queued, paints and posted commands included.
void SettleQueue();
// The colour at a client pixel of the main window.
ColorRef WindowPixel(int x, int y);
// The pixels of a client rectangle, row by row.
std::vector<ColorRef> WindowPixels(int x, int y, int width, int height);

class ScriptedDecks : public RackFixture {
 protected:
  void SetUp() override;

  // The replies of a loaded file's queries under the alias.
  void ScriptFile(const char* alias, int channels, int rate, int bits, int lengthMs);
  void ScriptPosition(const char* alias, int positionMs);
  // Opens path on the deck through the Open command's loading steps.
  void Load(WaveDeck& deck, const std::string& path, int channels = 2, int rate = 44100, int bits = 16,
            int lengthMs = 10000);
  // The commands sent since the last call, queries (status, info) left out.
  std::vector<std::string> TakeCommands();
};

class LiveDecks : public ::testing::Test {
 public:
  // A sine tone file in the test's directory: freq Hz, seconds long.
  std::string MakeTone(const std::string& name, double freq, double seconds, int channels = 2, int rate = 44100,
                       int subtype = 0x0002 /* SF_FORMAT_PCM_16 */, int major = 0x010000 /* SF_FORMAT_WAV */);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Renders ms of the engine's output, then runs what the renders posted.
  void Render(int ms);
  // "status <alias> <item>" of the real device.
  static std::string Status(const char* alias, const char* item);
  // The amplitude of the tone of freq Hz in the left channel of stereo
  // frames at 44100 Hz: about 1 for a full-scale sine, about 0 without it.
  static double ToneLevel(const std::vector<float>& stereo, double freq);

  ScratchDir dir;
  ManualEngine engine;
  RecordingUiDriver ui;
};
