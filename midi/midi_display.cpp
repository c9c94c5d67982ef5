// SPDX-License-Identifier: GPL-3.0-or-later
// The deck's display: the information view (name, length, position and
// progress bar on black) and the picture view (the word MIDI, with a little
// keyboard that plays along while the deck plays).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "midi/midi_commands.h"
#include "midi/midi_deck.h"
#include "midi/midi_display_parts.h"
#include "platform/window/gdi.h"
#include "rack/rack_state.h"

namespace {

constexpr ColorRef kYellow = Rgb(255, 255, 0);
constexpr ColorRef kCyan = Rgb(0, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

enum : unsigned {
  kInfoBackground = 235,
  kPictureBackground = 236,
  kStillKeyboard = 237,  // 238 to 244: the seven frames of the moving keyboard
};
constexpr int kKeyboardFrames = 7;
constexpr int kBackgroundX = 73, kBackgroundY = 9, kBackgroundWidth = 235, kBackgroundHeight = 35;
constexpr int kKeyboardX = 86, kKeyboardY = 18, kKeyboardWidth = 34, kKeyboardHeight = 17;

// A context of the main window for one drawing, or none while the panel is off
// (the panel's top is then the next panel's, which must not be drawn over).
class MidiDc {
 public:
  MidiDc() : dc_(Rack.shown[RackPanel::Midi] && Rack.mainWindow != nullptr ? GetDC(Rack.mainWindow) : nullptr) {}
  ~MidiDc() {
    if (dc_ != nullptr) {
      ReleaseDC(Rack.mainWindow, dc_);
    }
  }
  MidiDc(const MidiDc&) = delete;
  MidiDc& operator=(const MidiDc&) = delete;
  DcHandle get() const { return dc_; }

 private:
  DcHandle dc_;
};

void CopyBitmap(DcHandle dc, unsigned id, int x, int y, int width, int height) {
  GdiHandle bitmap = LoadBitmap(id);
  if (bitmap == nullptr || Rack.MemoryDC == nullptr) {
    if (bitmap != nullptr) {
      DeleteObject(bitmap);
    }
    return;
  }
  GdiHandle previous = SelectObject(Rack.MemoryDC, bitmap);
  BitBlt(dc, x, y, width, height, Rack.MemoryDC, 0, 0, SRCCOPY);
  SelectObject(Rack.MemoryDC, previous);
  DeleteObject(bitmap);
}

void CopyKeyboard(DcHandle dc, unsigned id) {
  CopyBitmap(dc, id, kKeyboardX, Rack.top[RackPanel::Midi] + kKeyboardY, kKeyboardWidth, kKeyboardHeight);
}

// The halves and lines of the display, in client coordinates.
int HalfWidth() { return Midi.display.width / 2; }
int LineHeight() { return Midi.display.height / 2; }
Rect LeftLine(int line) {
  const int top = Rack.top[RackPanel::Midi] + Midi.display.y + line * LineHeight();
  return {Midi.display.x, top, Midi.display.x + HalfWidth(), top + LineHeight()};
}
Rect RightSecondLine() {
  const int top = Rack.top[RackPanel::Midi] + Midi.display.y + LineHeight();
  return {Midi.display.x + HalfWidth(), top, Midi.display.x + Midi.display.width, top + LineHeight()};
}

// One line of text centred in its rectangle on black, opaque and clipped. A
// name too wide for the line shows its beginning rather than its middle.
void DrawLine(DcHandle dc, const Rect& rect, const char* text, ColorRef color) {
  GdiHandle oldFont = SelectObject(dc, Rack.MidiFont);
  const ColorRef oldText = SetTextColor(dc, color);
  const ColorRef oldBack = SetBkColor(dc, kBlack);
  const unsigned count = static_cast<unsigned>(std::strlen(text));
  int width = 0;
  int height = 0;
  GetTextExtent(dc, text, static_cast<int>(count), &width, &height);
  const bool fits = width <= rect.right - rect.left;
  const unsigned oldAlign = SetTextAlign(dc, (fits ? TA_CENTER : TA_LEFT) | TA_TOP);
  const int x = fits ? (rect.left + rect.right) / 2 : rect.left;
  ExtTextOut(dc, x, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text, count, nullptr);
  SetTextAlign(dc, oldAlign);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
}

void FormatTime(char* text, std::size_t size, unsigned hours, unsigned minutes, unsigned seconds) {
  std::snprintf(text, size, "%02u:%02u:%02u", hours, minutes, seconds);
}

void DrawPositionText(DcHandle dc, unsigned positionMs) {
  const unsigned t = positionMs / 1000;
  char text[32];
  FormatTime(text, sizeof text, t / 3600, (t / 60) % 60, t % 60);
  DrawLine(dc, RightSecondLine(), text, kCyan);
}

void Fill(DcHandle dc, int left, int top, int right, int bottom, ColorRef color) {
  GdiHandle brush = CreateSolidBrush(color);
  const Rect rect{left, top, right, bottom};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawProgressBar(DcHandle dc, unsigned positionMs) {
  const int left = Midi.display.x + HalfWidth() + 4;
  const int width = HalfWidth() - 8;
  const int top = Rack.top[RackPanel::Midi] + Midi.display.y + 4;
  const int height = LineHeight() - 8;
  const int right = left + width;
  const int bottom = top + height;
  // In 64 bits: the product overflows 32 for songs past eleven hours.
  int filled = left;
  if (Midi.lengthMs > 0) {
    const std::uint64_t done = std::min<std::uint64_t>(positionMs, static_cast<std::uint64_t>(Midi.lengthMs));
    filled =
        left + static_cast<int>(static_cast<std::uint64_t>(width) * done / static_cast<std::uint64_t>(Midi.lengthMs));
  }
  // The 1-pixel frame just outside the bar.
  Fill(dc, left - 1, top - 1, right + 1, top, kCyan);
  Fill(dc, left - 1, bottom, right + 1, bottom + 1, kCyan);
  Fill(dc, left - 1, top, left, bottom, kCyan);
  Fill(dc, right, top, right + 1, bottom, kCyan);
  if (filled > left) {
    Fill(dc, left, top, filled, bottom, kCyan);
  }
  if (filled < right) {
    Fill(dc, filled, top, right, bottom, kBlack);
  }
}

void DrawBackground(DcHandle dc) {
  CopyBitmap(dc, Midi.showInfo == 1 ? kInfoBackground : kPictureBackground, kBackgroundX,
             Rack.top[RackPanel::Midi] + kBackgroundY, kBackgroundWidth, kBackgroundHeight);
}

}  // namespace

void DrawMidiPositionAt(unsigned positionMs) {
  MidiDc dc;
  if (dc.get() == nullptr || !MidiHasFile()) {
    return;
  }
  DrawPositionText(dc.get(), positionMs);
  DrawProgressBar(dc.get(), positionMs);
}

void DrawMidiDisplay() {
  {
    MidiDc dc;
    if (dc.get() == nullptr) {
      return;
    }
    DrawBackground(dc.get());
  }
  DrawMidiInfo();
  DrawMidiPosition();
}

void DrawMidiInfo() {
  MidiDc dc;
  if (dc.get() == nullptr || !MidiHasFile()) {
    return;
  }
  if (Midi.showInfo != 1) {
    CopyKeyboard(dc.get(), kStillKeyboard);
    return;
  }
  DrawLine(dc.get(), LeftLine(0), Midi.path + Midi.nameStart, kYellow);
  char length[32];
  FormatTime(length, sizeof length, static_cast<unsigned>(Midi.lengthHours), static_cast<unsigned>(Midi.lengthMinutes),
             static_cast<unsigned>(Midi.lengthSeconds));
  DrawLine(dc.get(), LeftLine(1), length, kYellow);
}

void DrawMidiPosition() {
  MidiDc dc;
  if (dc.get() == nullptr || !MidiHasFile()) {
    return;
  }
  if (Midi.showInfo == 1) {
    const unsigned position = static_cast<unsigned>(QueryMidiMilliseconds("position"));
    DrawPositionText(dc.get(), position);
    DrawProgressBar(dc.get(), position);
    return;
  }
  if (Midi.state == Stopped) {
    CopyKeyboard(dc.get(), kStillKeyboard);
    return;
  }
  Midi.keyboardFrame = Midi.keyboardFrame % kKeyboardFrames + 1;
  CopyKeyboard(dc.get(), kStillKeyboard + static_cast<unsigned>(Midi.keyboardFrame));
}

LResult ToggleMidiInfo(WindowHandle, unsigned, WParam, LParam) {
  Midi.showInfo = 1 - Midi.showInfo;
  DrawMidiDisplay();
  return 0;
}
