// SPDX-License-Identifier: GPL-3.0-or-later
// A rack started for the MIDI deck's tests: a fresh configuration directory,
// a UI driver that answers every modal window, the 200 ms timer stopped so
// that a test runs each tick itself, and short ways to send commands and to
// read the window's pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/window/gdi.h"
#include "tests/support/recording_ui_driver.h"

class MidiRack : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the rack with settings (the text of jov.ini) written first.
  void StartRack(const std::string& settings = "");

  // A file in the test's folder (which is also the configuration directory).
  std::string Path(const std::string& name) const;
  void WriteText(const std::string& name, const std::string& text) const;

  // Sends the command through the window's dispatch, then runs what it queued.
  static void Command(unsigned commandId);
  // One step of a held button, as the held-button repeat runs it.
  static void HeldStep(unsigned commandId);
  // One tick of the 200 ms timer.
  static void Tick();
  // Dispatches everything queued.
  static void Settle();

  // The Open command of the MIDI menu, choosing path in the dialog.
  void OpenInDialog(const std::string& path);

  static ColorRef Pixel(int x, int y);
  // Every pixel of the client rectangle (x, y from the MIDI panel's top) has colour c.
  static bool AllOf(int x, int y, int width, int height, ColorRef c);
  // Some pixel of the rectangle has colour c.
  static bool AnyOf(int x, int y, int width, int height, ColorRef c);
  // Some pixel of the rectangle shows text in ink: the ink, or a darker shade
  // of it where the text's edges are smoothed into the black background.
  static bool AnyTinted(int x, int y, int width, int height, ColorRef ink);
  static bool Tinted(ColorRef c, ColorRef ink);
  // The rectangle shows the bitmap's own pixels, from the bitmap's (x0, y0).
  static bool ShowsBitmap(unsigned id, int x, int y, int x0, int y0, int width, int height);

  RecordingUiDriver ui;

 private:
  std::string directory_;
};

inline constexpr ColorRef kYellow = Rgb(255, 255, 0);
inline constexpr ColorRef kCyan = Rgb(0, 255, 255);
inline constexpr ColorRef kBlack = Rgb(0, 0, 0);
