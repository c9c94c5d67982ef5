#pragma once
// The six channel strips of the mixer's level window: where each label and
// pair of bars sits and which bitmaps draw them (as the mixer panel sets up
// its channels before the card is read).

#include <span>

namespace skingen {

struct ChannelStrip {
  const char* label;
  int labelBitmap;  // cyan, as printed
  int selectedLabelBitmap;  // yellow
  int labelX, labelY, labelWidth, labelHeight;
  int litSegment, darkSegment, mutedSegment;
  int barX, barY, segmentWidth, segmentHeight, rightBarDx, segmentPitch;
  bool stereo;
};

inline constexpr int kSegmentsPerBar = 16;

std::span<const ChannelStrip> ChannelStrips();

}  // namespace skingen
