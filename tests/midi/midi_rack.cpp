// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/midi_rack.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/rack_controls.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"

// Runs the real rack on a scratch directory, lets a test drive it and reads the result back from
// the window's pixels. SetUp has to come before StartRack, since it points XDG_CONFIG_HOME at that
// directory, where StartRack puts any settings before the rack starts. Commands, held steps and
// ticks call straight into the rack and then drain the message queue, so a test looks at the
// outcome once posted messages are handled. Pixel coordinates count from the top of the MIDI
// panel.
void MidiRack::SetUp() {
  char pattern[] = "/tmp/jov300-midi-XXXXXX";
  directory_ = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
  std::filesystem::create_directories(directory_ + "/jov300");
}

void MidiRack::TearDown() {
  if (IsWindow(Rack.mainWindow)) {
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  Settle();
  UnregisterClass(kRackClassName);
  std::filesystem::remove_all(directory_);
}

void MidiRack::StartRack(const std::string& settings) {
  if (!settings.empty()) {
    WriteText("jov300/jov.ini", settings);
  }
  ASSERT_TRUE(::StartRack());
  // With the timer stopped, ticks come from Tick alone, so tests can count keyboard frames
  // exactly.
  KillTimer(Rack.mainWindow, kRackTimerId);
  Settle();
}

std::string MidiRack::Path(const std::string& name) const { return directory_ + "/" + name; }

void MidiRack::WriteText(const std::string& name, const std::string& text) const {
  std::ofstream out(Path(name), std::ios::binary);
  out << text;
}

void MidiRack::Command(unsigned commandId) {
  SendMessage(Rack.mainWindow, WM_COMMAND, commandId, 0);
  Settle();
}

void MidiRack::HeldStep(unsigned commandId) {
  WindowProcedure step = ::HeldStep(commandId);
  // A command without a held step fails here; the assertion leaves this helper, not the calling
  // test.
  ASSERT_NE(step, nullptr) << commandId;
  step(Rack.mainWindow, WM_COMMAND, commandId, 0);
  Settle();
}

void MidiRack::Tick() {
  RackTimerProc(Rack.mainWindow, 0, kRackTimerId, 0);
  Settle();
}

void MidiRack::Settle() {
  Message message;
  // The bound keeps messages that post further messages from hanging the test.
  for (int guard = 0; guard < 10000 && PeekMessage(&message, PM_REMOVE); ++guard) {
    if (message.message == WM_QUIT) {
      break;
    }
    DispatchMessage(&message);
  }
}

void MidiRack::OpenInDialog(const std::string& path) {
  // The answer must be waiting before the command runs, because the dialog asks for it during
  // Open.
  ui.ChooseFile(path);
  Command(kMidiOpen);
}

ColorRef MidiRack::Pixel(int x, int y) {
  DcHandle dc = GetDC(Rack.mainWindow);
  const ColorRef c = GetPixel(dc, x, Rack.top[RackPanel::Midi] + y);
  ReleaseDC(Rack.mainWindow, dc);
  return c;
}

bool MidiRack::AllOf(int x, int y, int width, int height, ColorRef c) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) {
      if (Pixel(i, j) != c) {
        return false;
      }
    }
  }
  return true;
}

bool MidiRack::AnyOf(int x, int y, int width, int height, ColorRef c) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) {
      if (Pixel(i, j) == c) {
        return true;
      }
    }
  }
  return false;
}

// Accepts dimmed shades of the ink, as smoothed text edges have: channels the ink lacks must be
// zero, the others bright enough and nearly equal.
bool MidiRack::Tinted(ColorRef c, ColorRef ink) {
  const unsigned channels[3][2] = {{RedOf(c), RedOf(ink)}, {GreenOf(c), GreenOf(ink)}, {BlueOf(c), BlueOf(ink)}};
  unsigned lit = 0;
  for (const auto& [value, full] : channels) {
    if (full == 0 && value != 0) {
      return false;
    }
    if (full != 0) {
      // For an ink of red and green, (120, 121, 0) passes, (120, 122, 0) is uneven and (40, 40, 0)
      // too faint.
      if (value < 48 || (lit != 0 && (value + 1 < lit || value > lit + 1))) {
        return false;
      }
      lit = value;
    }
  }
  return true;
}

bool MidiRack::AnyTinted(int x, int y, int width, int height, ColorRef ink) {
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) {
      if (Tinted(Pixel(i, j), ink)) {
        return true;
      }
    }
  }
  return false;
}

bool MidiRack::ShowsBitmap(unsigned id, int x, int y, int x0, int y0, int width, int height) {
  GdiHandle bitmap = LoadBitmap(id);
  if (bitmap == nullptr) {
    return false;
  }
  DcHandle memory = CreateCompatibleDC(nullptr);
  GdiHandle previous = SelectObject(memory, bitmap);
  bool same = true;
  for (int j = 0; j < height && same; ++j) {
    for (int i = 0; i < width && same; ++i) {
      same = Pixel(x + i, y + j) == GetPixel(memory, x0 + i, y0 + j);
    }
  }
  // The bitmap must be out of the context before it can be deleted.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return same;
}
