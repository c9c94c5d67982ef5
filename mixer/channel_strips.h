// SPDX-License-Identifier: GPL-3.0-or-later
// Where each of the six channel strips of the mixer's level window is drawn
// and with which bitmaps: fixed geometry, the same for every card. The skin
// generator prints the panel from these very rows.
#pragma once

#include "mixer/mixer_panel.h"

struct ChannelStrip {
  const char* name;              // as the label bitmaps letter it
  unsigned selectedLabelBitmap;  // yellow lettering
  unsigned labelBitmap;          // cyan lettering, as printed on the panel
  int labelX, labelY, labelWidth, labelHeight;
  unsigned litSegmentBitmap;
  unsigned darkSegmentBitmap;
  unsigned mutedSegmentBitmap;
  int barX;
  int barY;  // top segment of both bars
  int segmentWidth, segmentHeight;
  int rightBarDx;  // from the left bar to the right bar
  int segmentPitch;
  unsigned startChannelCount;  // 1 mono, 2 stereo, until the card says otherwise
};

constexpr int kSegmentsPerBar = 16;

// Index by MixerChannelIndex: MASTER, MIDI, WAVE, CD, LINE, MIC.
// One row per line, as the table it is.
// clang-format off
inline constexpr ChannelStrip kChannelStrips[kChannelCount] = {
    {.name = "MASTER", .selectedLabelBitmap = 190, .labelBitmap = 189,
     .labelX = 87, .labelY = 89, .labelWidth = 35, .labelHeight = 7,
     .litSegmentBitmap = 201, .darkSegmentBitmap = 202, .mutedSegmentBitmap = 203,
     .barX = 89, .barY = 22, .segmentWidth = 13, .segmentHeight = 2, .rightBarDx = 18, .segmentPitch = 4,
     .startChannelCount = 2},
    {.name = "MIDI", .selectedLabelBitmap = 192, .labelBitmap = 191,
     .labelX = 135, .labelY = 89, .labelWidth = 22, .labelHeight = 7,
     .litSegmentBitmap = 204, .darkSegmentBitmap = 205, .mutedSegmentBitmap = 206,
     .barX = 136, .barY = 22, .segmentWidth = 9, .segmentHeight = 2, .rightBarDx = 12, .segmentPitch = 4,
     .startChannelCount = 2},
    {.name = "WAVE", .selectedLabelBitmap = 194, .labelBitmap = 193,
     .labelX = 171, .labelY = 89, .labelWidth = 23, .labelHeight = 7,
     .litSegmentBitmap = 204, .darkSegmentBitmap = 205, .mutedSegmentBitmap = 206,
     .barX = 172, .barY = 22, .segmentWidth = 9, .segmentHeight = 2, .rightBarDx = 12, .segmentPitch = 4,
     .startChannelCount = 2},
    {.name = "CD", .selectedLabelBitmap = 196, .labelBitmap = 195,
     .labelX = 213, .labelY = 89, .labelWidth = 11, .labelHeight = 7,
     .litSegmentBitmap = 204, .darkSegmentBitmap = 205, .mutedSegmentBitmap = 206,
     .barX = 208, .barY = 22, .segmentWidth = 9, .segmentHeight = 2, .rightBarDx = 12, .segmentPitch = 4,
     .startChannelCount = 2},
    {.name = "LINE", .selectedLabelBitmap = 198, .labelBitmap = 197,
     .labelX = 243, .labelY = 89, .labelWidth = 23, .labelHeight = 7,
     .litSegmentBitmap = 204, .darkSegmentBitmap = 205, .mutedSegmentBitmap = 206,
     .barX = 244, .barY = 22, .segmentWidth = 9, .segmentHeight = 2, .rightBarDx = 12, .segmentPitch = 4,
     .startChannelCount = 2},
    {.name = "MIC", .selectedLabelBitmap = 200, .labelBitmap = 199,
     .labelX = 281, .labelY = 89, .labelWidth = 17, .labelHeight = 7,
     .litSegmentBitmap = 204, .darkSegmentBitmap = 205, .mutedSegmentBitmap = 206,
     .barX = 285, .barY = 22, .segmentWidth = 9, .segmentHeight = 2, .rightBarDx = 0, .segmentPitch = 4,
     .startChannelCount = 1},
};
// clang-format on
