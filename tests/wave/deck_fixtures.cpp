// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wave/deck_fixtures.h"

#include <sndfile.h>

#include <cmath>

#include "platform/mci/mci.h"
#include "platform/media/line_gain.h"
#include "platform/window/window.h"
#include "shell/lifecycle.h"
#include "wave/wave_commands.h"

// Drives the rack from outside through window messages and reads back its pixels, and starts it
// for two kinds of test. The free helpers work on Rack.mainWindow, so a fixture's SetUp has to
// start the rack before they are called. ScriptedDecks puts answers into mci.replies ahead of an
// open and reads what the decks sent from mci.commands. LiveDecks writes real files, renders the
// engine by hand and then runs the message queue, so that what a render posted has reached the
// decks before a test looks at them.
void Command(unsigned id) { SendMessage(Rack.mainWindow, WM_COMMAND, id, 0); }

void SettleQueue() {
  Message message;
  // The limit ends the loop even when handling a message keeps posting another, so a test fails on
  // its checks instead of hanging.
  for (int guard = 0; guard < 10000 && PeekMessage(&message, PM_REMOVE); ++guard) {
    if (message.message == WM_QUIT) {
      break;
    }
    DispatchMessage(&message);
  }
}

ColorRef WindowPixel(int x, int y) {
  DcHandle dc = GetDC(Rack.mainWindow);
  const ColorRef c = GetPixel(dc, x, y);
  ReleaseDC(Rack.mainWindow, dc);
  return c;
}

std::vector<ColorRef> WindowPixels(int x, int y, int width, int height) {
  std::vector<ColorRef> pixels;
  DcHandle dc = GetDC(Rack.mainWindow);
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      pixels.push_back(GetPixel(dc, column, row));
    }
  }
  ReleaseDC(Rack.mainWindow, dc);
  return pixels;
}

// --- ScriptedDecks ----------------------------------------------------------------

void ScriptedDecks::SetUp() {
  RackFixture::SetUp();
  StartRackAndSettle();
  // Drops what the start itself sent, so that the first TakeCommands holds the test's own
  // commands.
  mci.commands.clear();
  mci.deviceIds["tape1"] = 11;
  mci.deviceIds["tape2"] = 12;
}

void ScriptedDecks::ScriptFile(const char* alias, int channels, int rate, int bits, int lengthMs) {
  const std::string a = alias;
  mci.replies["status " + a + " channels"] = std::to_string(channels);
  mci.replies["status " + a + " samplespersec"] = std::to_string(rate);
  // Multiplied before the division by 8 to stay exact: 44100 * 2 * 16 / 8 = 176400.
  mci.replies["status " + a + " bytespersec"] = std::to_string(rate * channels * bits / 8);
  mci.replies["status " + a + " bitspersample"] = std::to_string(bits);
  mci.replies["status " + a + " length"] = std::to_string(lengthMs);
}

void ScriptedDecks::ScriptPosition(const char* alias, int positionMs) {
  mci.replies["status " + std::string(alias) + " position"] = std::to_string(positionMs);
}

void ScriptedDecks::Load(WaveDeck& deck, const std::string& path, int channels, int rate, int bits, int lengthMs) {
  // The replies have to be in place before the open, which asks for them.
  ScriptFile(deck.alias, channels, rate, bits, lengthMs);
  OpenWaveDeckFile(deck, path);
  Settle();
  mci.commands.clear();
}

std::vector<std::string> ScriptedDecks::TakeCommands() {
  std::vector<std::string> sent;
  for (const std::string& c : mci.commands) {
    // rfind with position 0 matches at the start alone, so an open whose file name contains
    // "status " is still kept.
    if (c.rfind("status ", 0) != 0 && c.rfind("info ", 0) != 0) {
      sent.push_back(c);
    }
  }
  mci.commands.clear();
  return sent;
}

// --- LiveDecks ----------------------------------------------------------------------

void LiveDecks::SetUp() {
  ASSERT_TRUE(StartRack());
  SettleQueue();
  // What is heard is the files' own sound: no mixer level in between.
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd}) {
    SetLineGain(line, {});
  }
  SetMasterGain({});
}

void LiveDecks::TearDown() {
  // A failed ASSERT in SetUp skips the test body but not TearDown, so there may be no window to
  // close here.
  if (IsWindow(Rack.mainWindow)) {
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  SettleQueue();
  UnregisterClass(kRackClassName);
}

std::string LiveDecks::MakeTone(const std::string& name, double freq, double seconds, int channels, int rate,
                                int subtype, int major) {
  // Zero seconds give zero frames, and so a file with a header and no sound.
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    // The peak is 0.5, which is why the tests look for a ToneLevel above 0.4.
    const float v = static_cast<float>(0.5 * std::sin(2.0 * M_PI * freq * static_cast<double>(f) / rate));
    for (int c = 0; c < channels; ++c) {
      samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
  }
  const std::string path = dir.File(name);
  WriteSoundFile(path, channels, rate, subtype, samples, major);
  return path;
}

void LiveDecks::Render(int ms) {
  // Multiplied first, as 44100 / 1000 would lose a tenth of a frame per ms: 250 ms give 11025
  // frames.
  engine->RenderFrames(static_cast<std::size_t>(ms) * 44100 / 1000);
  SettleQueue();
}

std::string LiveDecks::Status(const char* alias, const char* item) {
  char reply[128] = "";
  const std::string command = std::string("status ") + alias + " " + item;
  mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  return reply;
}

double LiveDecks::ToneLevel(const std::vector<float>& stereo, double freq) {
  const std::size_t frames = stereo.size() / 2;
  if (frames == 0) {
    return 0;
  }
  // Summing against both cosine and sine makes the result independent of where in its cycle the
  // tone starts.
  double re = 0;
  double im = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    const double phase = 2.0 * M_PI * freq * static_cast<double>(f) / 44100.0;
    re += stereo[2 * f] * std::cos(phase);
    im += stereo[2 * f] * std::sin(phase);
  }
  // A sine of amplitude A sums to about A * frames / 2, so the factor 2 / frames gives A back.
  return 2.0 * std::hypot(re, im) / static_cast<double>(frames);
}
