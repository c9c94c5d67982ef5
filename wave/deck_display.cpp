// SPDX-License-Identifier: GPL-3.0-or-later
// The wave decks' displays. Sections: queries; texts; the information view;
// reels; position and bar; lamps and record button.
#include "wave/deck_display.h"

#include <cstdint>
#include <cstdio>

#include "rack/rack_state.h"
#include "wave/deck_drawing.h"
#include "wave/deck_geometry.h"
#include "wave/deck_mci.h"

namespace {

constexpr ColorRef kInfoColor = Rgb(255, 255, 0);
constexpr ColorRef kPositionColor = Rgb(0, 255, 255);
constexpr ColorRef kUnplayedColor = Rgb(0, 0, 0);
constexpr ColorRef kRecordingColor = Rgb(255, 0, 0);
constexpr int kLineHeight = 14;

// First of four consecutive reel frames: ReelStep adds Wave.ReelFrame, 0 to 3, so bitmaps 247 to
// 250 must stay together and in turning order.
constexpr unsigned kFirstReelBitmap = 247;
constexpr unsigned kLampLitBitmap = 187;
constexpr unsigned kLampDarkBitmap = 188;
constexpr unsigned kLampStandbyBitmap = 259;
constexpr unsigned kRecordUnlitBitmap = 171;
constexpr unsigned kRecordLitBitmap = 260;

int Left(const WaveDeck& d) { return d.window.x; }
int Right(const WaveDeck& d) { return d.window.x + d.window.width; }
int Middle(const WaveDeck& d) { return d.window.x + d.window.width / 2; }
// A deck's window counts y from the top of the wave panel, so the panel's own top is added here; x
// is used as it stands.
int Top(const WaveDeck& d) { return Rack.top[RackPanel::Wave] + d.window.y; }

// A context set up for the deck's text: the wave font, black behind the text,
// tape1 written from the left edge, tape2 towards the right edge; everything
// is put back when it ends.
class DeckText {
 public:
  // SetBkColor and SelectObject hand back the old value as they set the new one. Text colour and
  // alignment are only read here, because Line sets both for each text.
  explicit DeckText(DcHandle dc) : dc_(dc) {
    color_ = GetTextColor(dc_);
    background_ = SetBkColor(dc_, Rgb(0, 0, 0));
    align_ = GetTextAlign(dc_);
    font_ = SelectObject(dc_, Rack.WaveFont);
  }
  ~DeckText() {
    SelectObject(dc_, font_);
    SetTextColor(dc_, color_);
    SetBkColor(dc_, background_);
    SetTextAlign(dc_, align_);
  }
  // A copy would put the old font and colours back a second time, perhaps after the context was
  // released.
  DeckText(const DeckText&) = delete;
  DeckText& operator=(const DeckText&) = delete;

  // The text in rect, filled black behind it and cut at its edges, its
  // reference point at x with the alignment given.
  void Line(const std::string& text, ColorRef color, unsigned align, int x, const Rect& rect) {
    SetTextColor(dc_, color);
    SetTextAlign(dc_, align);
    // ETO_OPAQUE fills the whole rectangle with the black background, so a shorter text leaves
    // nothing of a longer one behind and no separate erase is needed.
    ExtTextOut(dc_, x, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.data(), static_cast<unsigned>(text.size()),
               nullptr);
  }

 private:
  DcHandle dc_;
  ColorRef color_;
  ColorRef background_;
  unsigned align_;
  GdiHandle font_;
};

}  // namespace

// --- queries ------------------------------------------------------------------

void QueryWaveFormat(WaveDeck& deck) {
  deck.channels = QueryDeckNumber(deck, "channels");
  deck.samplesPerSecond = QueryDeckNumber(deck, "samplespersec");
  deck.bytesPerSecond = QueryDeckNumber(deck, "bytespersec");
  deck.bitsPerSample = QueryDeckNumber(deck, "bitspersample");
  QueryWaveLength(deck);
}

// Splits the device's length, taken as milliseconds: 187250 gives 250 milliseconds, 187 % 60 = 7
// seconds and 3 minutes. A failed query reads as 0, which ProgressBarFillEdge treats as no length.
void QueryWaveLength(WaveDeck& deck) {
  deck.lengthMs = QueryDeckNumber(deck, "length");
  deck.lengthMillis = deck.lengthMs % 1000;
  deck.lengthSeconds = (deck.lengthMs / 1000) % 60;
  deck.lengthMinutes = deck.lengthMs / 1000 / 60;
}

// --- texts ----------------------------------------------------------------------

std::string DeckFileNameText(const WaveDeck& deck) {
  const std::size_t start = static_cast<std::size_t>(deck.nameStart);
  // substr throws when the start lies past the end, hence the test. A start equal to the size
  // gives an empty name, and a negative nameStart turns into a huge std::size_t and ends up empty
  // too.
  return start <= deck.path.size() ? deck.path.substr(start) : std::string();
}

std::string DeckFormatText(const WaveDeck& deck) {
  char text[64];
  // The rate is padded to six characters, so 44100 gives "44.100" and 8000 gives " 8.000" with an
  // extra blank before it. A channel count other than 2 reads "Mono", including the 0 of a failed
  // query.
  std::snprintf(text, sizeof text, "%s %6.3fKHz %d-bits", deck.channels == 2 ? "Stereo" : "Mono",
                deck.samplesPerSecond * 0.001, deck.bitsPerSample);
  return text;
}

std::string DeckLengthText(const WaveDeck& deck) {
  char text[48];
  // %02d is a least width, not a limit: a file of 100 minutes shows "100:00.000".
  std::snprintf(text, sizeof text, "%02d:%02d.%03d", deck.lengthMinutes, deck.lengthSeconds, deck.lengthMillis);
  return text;
}

std::string DeckPositionText(unsigned minutes, unsigned seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u", minutes, seconds);
  return text;
}

// --- the information view ----------------------------------------------------------

namespace {

void DrawInfoLines(DcHandle dc, const WaveDeck& deck) {
  DeckText text(dc);
  const int l = Left(deck);
  const int r = Right(deck);
  const int m = Middle(deck);
  const int t = Top(deck);
  const bool first = deck.deckNumber == 1;
  const unsigned align = first ? TA_LEFT : TA_RIGHT;
  const int x = first ? l : r;
  text.Line(DeckFileNameText(deck), kInfoColor, align, x, Rect{l, t, r, t + kLineHeight});
  text.Line(DeckFormatText(deck), kInfoColor, align, x, Rect{l, t + kLineHeight, r, t + 2 * kLineHeight});
  // The length takes line 3's outer half; the position its inner half.
  const Rect outer = first ? Rect{l, t + 2 * kLineHeight, m, t + 3 * kLineHeight}
                           : Rect{m, t + 2 * kLineHeight, r, t + 3 * kLineHeight};
  text.Line(DeckLengthText(deck), kInfoColor, align, x, outer);
}

// One frame on: tape1 shows the frame's right half at its left edge and a
// whole reel right of the middle, tape2 the mirror image.
void ReelStep(DcHandle dc, const WaveDeck& deck) {
  // Both decks share this one frame counter, so a step drawn for one deck also moves the other
  // deck's next frame on. After frame 3 comes frame 0.
  Wave.ReelFrame = Wave.ReelFrame + 1 > 3 ? 0 : Wave.ReelFrame + 1;
  const unsigned bitmap = kFirstReelBitmap + static_cast<unsigned>(Wave.ReelFrame);
  // For a reel 59 wide this is 30, and tape1's source column is 59 - 30 = 29; the centre column 29
  // belongs to both halves.
  const int half = kReelWidth / 2 + 1;  // columns 29 to 58, or 0 to 29
  if (deck.deckNumber == 1) {
    CopyWaveBitmap(dc, bitmap, Left(deck), Top(deck), half, deck.window.height, kReelWidth - half);
    // In a window 126 wide, the half reel covers columns 0 to 29 and the whole one 52 to 110.
    // Tape2 mirrors this with the whole reel at 15 to 73 and the half at 96 to 125, so a change to
    // one offset needs its counterpart changed.
    CopyWaveBitmap(dc, bitmap, Left(deck) + 52, Top(deck), kReelWidth, deck.window.height);
  } else {
    CopyWaveBitmap(dc, bitmap, Left(deck) + 15, Top(deck), kReelWidth, deck.window.height);
    CopyWaveBitmap(dc, bitmap, Right(deck) - half, Top(deck), half, deck.window.height);
  }
}

}  // namespace

void DrawDeckInfo(WaveDeck& deck) {
  if (!DeckHasFile(deck)) {
    return;
  }
  DcHandle dc = WavePanelDc();
  if (dc == nullptr) {
    return;
  }
  if (deck.showInfo == 0) {
    ReelStep(dc, deck);
  } else {
    DrawInfoLines(dc, deck);
  }
  ReleaseWavePanelDc(dc);
}

// --- position and bar -------------------------------------------------------------------

void DrawDeckPosition(WaveDeck& deck) {
  if (!DeckHasFile(deck)) {
    return;
  }
  // The reply reader never returns a negative number, so the cast is harmless; a failed query
  // gives position 0. The device is asked even while the panel is hidden, as only the drawing
  // depends on a context.
  const unsigned position = static_cast<unsigned>(QueryDeckNumber(deck, "position"));
  if (deck.showInfo == 1) {
    DrawPositionText(deck, position / 1000 / 60, (position / 1000) % 60);
  } else if (DcHandle dc = WavePanelDc(); dc != nullptr) {
    ReelStep(dc, deck);
    ReleaseWavePanelDc(dc);
  }
  // The bar gets a context of its own, so the one used for the reels is released before this call.
  DrawProgressBar(deck, position);
}

void DrawPositionText(WaveDeck& deck, unsigned minutes, unsigned seconds) {
  if (!DeckHasFile(deck)) {
    return;
  }
  DcHandle dc = WavePanelDc();
  if (dc == nullptr) {
    return;
  }
  {
    // The inner block ends DeckText before the context is released; its destructor still needs a
    // valid context to put the old settings back.
    DeckText text(dc);
    const int t = Top(deck) + 2 * kLineHeight;
    if (deck.deckNumber == 1) {
      text.Line(DeckPositionText(minutes, seconds), kPositionColor, TA_RIGHT, Right(deck),
                Rect{Middle(deck), t, Right(deck), t + kLineHeight});
    } else {
      text.Line(DeckPositionText(minutes, seconds), kPositionColor, TA_LEFT, Left(deck),
                Rect{Left(deck), t, Middle(deck), t + kLineHeight});
    }
  }
  ReleaseWavePanelDc(dc);
}

// Scales the position to the bar's width, rounding down. With a bar at x 139, 113 wide, and a
// length of 187250 ms, position 65000 gives 113 * 65000 / 187250 = 39, so the edge is 178.
int ProgressBarFillEdge(const WaveDeck& deck, unsigned positionMs) {
  const DeckRect& bar = deck.progressBar;
  // The length test keeps the division below from dividing by zero. While recording, the edge
  // stays at the bar's left end, so DrawProgressBar paints the full width in the recording colour.
  if (deck.lengthMs <= 0 || deck.state == Recording) {
    return bar.x;
  }
  // 64-bit, so that no length overflows the product; a position past the
  // end (a file cut short under the deck) shows a full bar, no more.
  const std::uint64_t played =
      std::uint64_t{static_cast<unsigned>(bar.width)} * positionMs / static_cast<std::uint64_t>(deck.lengthMs);
  return bar.x + static_cast<int>(played < static_cast<std::uint64_t>(bar.width) ? played : bar.width);
}

void DrawProgressBar(WaveDeck& deck, unsigned positionMs) {
  if (!DeckHasFile(deck)) {
    return;
  }
  DcHandle dc = WavePanelDc();
  if (dc == nullptr) {
    return;
  }
  const DeckRect& bar = deck.progressBar;
  const int top = Rack.top[RackPanel::Wave] + bar.y;
  const int fill = ProgressBarFillEdge(deck, positionMs);
  // The played and unplayed parts meet at fill and are painted once each, without clearing the bar
  // first. A part with no width is skipped: the left one at the start, the right one at the end.
  if (fill > bar.x) {
    FillClientRect(dc, bar.x, top, fill, top + bar.height, kPositionColor);
  }
  if (fill < bar.x + bar.width) {
    FillClientRect(dc, fill, top, bar.x + bar.width, top + bar.height,
                   deck.state == Recording ? kRecordingColor : kUnplayedColor);
  }
  ReleaseWavePanelDc(dc);
}

// Does not ask whether the deck has a file, since closing a deck clears its path before calling
// this.
void BlackenDeck(const WaveDeck& deck) {
  if (DcHandle dc = WavePanelDc(); dc != nullptr) {
    BlackenPanelRect(dc, deck.window);
    BlackenPanelRect(dc, deck.progressBar);
    ReleaseWavePanelDc(dc);
  }
}

// --- lamps and record button ----------------------------------------------------------------

void DrawDeckLamps() {
  // Flips on every call, even when the panel is hidden and nothing gets drawn, so a redraw for
  // another reason, such as selecting a deck, also moves the blink on.
  Wave.LampBlinkPhase = Wave.LampBlinkPhase == 0 ? 1 : 0;
  DcHandle dc = WavePanelDc();
  if (dc == nullptr) {
    return;
  }
  const int y = Rack.top[RackPanel::Wave] + kLampY;
  const bool first = Wave.SelectedWaveDeck == 1;
  CopyWaveBitmap(dc, first ? kLampLitBitmap : kLampDarkBitmap, kTape1LampX, y, kLampWidth, kLampHeight);
  CopyWaveBitmap(dc, first ? kLampDarkBitmap : kLampLitBitmap, kTape2LampX, y, kLampWidth, kLampHeight);
  // Standby is drawn last because it replaces tape2's lamp whichever deck is selected: phase 1
  // shows the standby bitmap, phase 0 the dark one.
  if (Wave.RecordStandby == 1) {
    CopyWaveBitmap(dc, Wave.LampBlinkPhase == 1 ? kLampStandbyBitmap : kLampDarkBitmap, kTape2LampX, y, kLampWidth,
                   kLampHeight);
  }
  ReleaseWavePanelDc(dc);
}

void DrawRecordButton() {
  if (DcHandle dc = WavePanelDc(); dc != nullptr) {
    CopyWaveBitmap(dc, Wave.RecordLit == 1 ? kRecordLitBitmap : kRecordUnlitBitmap, kRecordButtonX,
                   Rack.top[RackPanel::Wave] + kRecordButtonY, kRecordButtonWidth, kRecordButtonHeight);
    ReleaseWavePanelDc(dc);
  }
}

// Each call gets and releases its own context. With both decks loaded and in the picture view, the
// last four calls make four reel steps, which brings the shared frame back to where it began.
void PaintWaveDisplay() {
  DrawRecordButton();
  DrawDeckLamps();
  DrawDeckInfo(Wave.tape1);
  DrawDeckInfo(Wave.tape2);
  DrawDeckPosition(Wave.tape1);
  DrawDeckPosition(Wave.tape2);
}
