// SPDX-License-Identifier: GPL-3.0-or-later
// The CD display's pieces. Each opens the main window's context for itself,
// copies its bitmaps through MemoryDC and lets the context go again.
#include "cd/cd_display.h"

#include <string>

#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "cd/disc_texts.h"
#include "cd/play_order.h"
#include "platform/window/gdi.h"
#include "rack/rack_state.h"

namespace {

using G = CdDisplayGeometry;

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kYellow = Rgb(255, 255, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);
// Counts as the dash mark only when all three arguments of DrawLed carry it; DrawLed(88, 3, 10)
// still shows 88 03 10.
constexpr int kDashes = 88;

bool PanelShown() { return Rack.shown[RackPanel::Cd] && Rack.mainWindow != nullptr; }

// The main window's context, or null when the CD panel is not there to draw on.
DcHandle PanelDc() { return PanelShown() ? GetDC(Rack.mainWindow) : nullptr; }

void ReleasePanelDc(DcHandle dc) { ReleaseDC(Rack.mainWindow, dc); }

// Goes through the one shared MemoryDC, so the bitmap selected there before is put back after the
// copy; GDI does not delete a bitmap that is still selected. When the bitmap does not load, the
// place keeps what it showed.
void CopyBitmap(DcHandle dc, unsigned id, int x, int y, int width, int height) {
  GdiHandle bitmap = LoadBitmap(id);
  if (bitmap == nullptr) {
    return;
  }
  GdiHandle previous = SelectObject(Rack.MemoryDC, bitmap);
  BitBlt(dc, x, y, width, height, Rack.MemoryDC, 0, 0, SRCCOPY);
  SelectObject(Rack.MemoryDC, previous);
  DeleteObject(bitmap);
}

// Takes y from the panel's top and adds the panel's place in the window here, so callers pass the
// geometry constants unchanged.
void DrawIndicator(unsigned id, int x, int y, int width, int height) {
  DcHandle dc = PanelDc();
  if (dc == nullptr) {
    return;
  }
  CopyBitmap(dc, id, x, y + Rack.top[RackPanel::Cd], width, height);
  ReleasePanelDc(dc);
}

void DrawLedDigit(DcHandle dc, int place, unsigned id) {
  CopyBitmap(dc, id, G::kLedX[place], Rack.top[RackPanel::Cd] + G::kLedY, G::kLedWidth, G::kLedHeight);
}

// One pair of LED places; a value the two places cannot show gives dashes.
void DrawLedPair(DcHandle dc, int firstPlace, int value) {
  if (value < 0 || value > 99) {
    DrawLedDigit(dc, firstPlace, kLedDashBitmap);
    DrawLedDigit(dc, firstPlace + 1, kLedDashBitmap);
    return;
  }
  // The digit bitmaps have consecutive ids from 990: 47 draws 994 and 997, and 7 draws 990 and
  // 997, with its leading zero.
  DrawLedDigit(dc, firstPlace, kLedDigitBitmap + static_cast<unsigned>(value / 10));
  DrawLedDigit(dc, firstPlace + 1, kLedDigitBitmap + static_cast<unsigned>(value % 10));
}

}  // namespace

// The title while stopped, the current entry's description while playing or
// paused: the disc's own once it is named, its CD-Text until then.
std::string CdTextLine() {
  // An empty line is still drawn by DrawTrackGrid, whose opaque rectangle wipes the old text.
  if (!Cd.discReady) {
    return {};
  }
  const bool known = Cd.discKnown == 1;
  char mode[20] = "";
  QueryMode(mode, sizeof mode);
  const std::string reply = mode;
  if (reply == "playing" || reply == "paused") {
    const int track = CurrentTrack();
    return track > 0 ? ShownTrackText(Cd.discId, known, track) : std::string();
  }
  // Any reply other than playing, paused or open ends here, an empty one included, and shows the
  // title.
  if (reply != "open") {
    return ShownDiscTitle(Cd.discId, known);
  }
  return {};
}

void DrawLed(int track, int minutes, int seconds) {
  DcHandle dc = PanelDc();
  if (dc == nullptr) {
    return;
  }
  if (track == kDashes && minutes == kDashes && seconds == kDashes) {
    for (int place = 0; place < 6; ++place) {
      DrawLedDigit(dc, place, kLedDashBitmap);
    }
  } else {
    DrawLedPair(dc, 0, track);
    DrawLedPair(dc, 2, minutes);
    DrawLedPair(dc, 4, seconds);
  }
  ReleasePanelDc(dc);
}

void DrawPlayState() {
  // Tested before DrawIndicator tests it again, so that the device is not asked for its mode while
  // the panel is off.
  if (!PanelShown()) {
    return;
  }
  // The device's answer comes first; Cd.paused counts only when the device is not playing.
  const unsigned id = CdModeIs("playing") ? kPlayingBitmap : Cd.paused == 1 ? kPausedBitmap : kPlayStateBlankBitmap;
  DrawIndicator(id, G::kPlayStateX, G::kPlayStateY, G::kPlayStateWidth, G::kPlayStateHeight);
}

void DrawPlayMode() {
  // Any value other than 1 or 2 shows as normal play.
  const unsigned id = Cd.playMode == 1 ? kRandomModeBitmap : Cd.playMode == 2 ? kProgramModeBitmap : kNormalModeBitmap;
  DrawIndicator(id, G::kPlayModeX, G::kPlayModeY, G::kPlayModeWidth, G::kPlayModeHeight);
}

void DrawRepeatMode() {
  const unsigned id = Cd.repeatMode == 1 ? kRepeatOneBitmap : Cd.repeatMode == 2 ? kRepeatAllBitmap : kRepeatOffBitmap;
  DrawIndicator(id, G::kRepeatX, G::kRepeatY, G::kRepeatWidth, G::kRepeatHeight);
}

void DrawTrackGrid() {
  DcHandle dc = PanelDc();
  if (dc == nullptr) {
    return;
  }
  // The colours, alignment and font found in the context are kept here and put back before its
  // release.
  const ColorRef oldText = GetTextColor(dc);
  const ColorRef oldBackground = SetBkColor(dc, kBlack);
  const unsigned oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
  GdiHandle oldFont = SelectObject(dc, Rack.CdTrackFont);

  const int n = OrderLength(Cd.currentOrder);
  const int index = Cd.orderIndex < 0 ? 0 : Cd.orderIndex;
  // Entry 18 gives here 2 and page 16: the grid shows entries 16 to 31 with the third cell of the
  // top row in red. A negative index counts as the first entry.
  const int here = index % 16;
  const int page = index - here;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int cell = 4 * row + column;
      const int i = page + cell;
      SetTextColor(dc, cell == here ? kRed : kYellow);
      Rect rect;
      rect.left = G::kGridX + G::kGridPitch * column;
      rect.right = rect.left + G::kGridCell;
      rect.top = Rack.top[RackPanel::Cd] + G::kGridY + G::kGridPitch * row;
      rect.bottom = rect.top + G::kGridCell;
      // The test against n also guards the array: the last page runs from 96 to 111, past the 100
      // places of an order. Cells beyond the end get empty text, and the opaque fill blanks
      // whatever number stood there.
      const std::string text = i < n ? std::to_string(Cd.currentOrder[i]) : std::string();
      // With TA_CENTER the x given is the middle of the text, hence the middle of the cell.
      ExtTextOut(dc, (rect.left + rect.right) / 2, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.c_str(),
                 static_cast<unsigned>(text.size()), nullptr);
    }
  }

  const std::string line = CdTextLine();
  SetTextColor(dc, kYellow);
  // The line starts at its left edge, so the centring used for the cells has to be switched off
  // first.
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  // The font returned here is the grid's own, so it is not kept; oldFont still holds the one to
  // restore.
  SelectObject(dc, Rack.CdTextFont);
  Rect lineRect;
  lineRect.left = G::kTextLeft;
  lineRect.top = Rack.top[RackPanel::Cd] + G::kTextTop;
  lineRect.right = G::kTextRight;
  lineRect.bottom = Rack.top[RackPanel::Cd] + G::kTextBottom;
  ExtTextOut(dc, G::kTextLeft, lineRect.top, ETO_OPAQUE | ETO_CLIPPED, &lineRect, line.c_str(),
             static_cast<unsigned>(line.size()), nullptr);

  SelectObject(dc, oldFont);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBackground);
  SetTextAlign(dc, oldAlign);
  ReleasePanelDc(dc);
}

void RepaintCdPanel() {
  if (Cd.discReady) {
    ShowPosition();
    DrawPlayState();
    DrawTrackGrid();
  } else {
    // Without a disc neither the position nor the mode is asked for; only the two mode indicators
    // below are drawn as usual.
    DrawLed(kDashes, kDashes, kDashes);
  }
  DrawPlayMode();
  DrawRepeatMode();
}
