// The six mixer channels as the panel shows them: where each one is drawn,
// its bounds, levels and mute, and which control table slots it uses.
#pragma once

#include <cstdint>

#include "mixer/mixer_panel.h"

struct MixerChannel {
  unsigned selectedLabelBitmap;  // yellow lettering
  unsigned labelBitmap;          // cyan lettering, as printed on the panel
  int labelX, labelY, labelWidth, labelHeight;
  unsigned litSegmentBitmap;
  unsigned darkSegmentBitmap;
  unsigned mutedSegmentBitmap;
  int barX;
  int barY;  // top segment of both bars
  int segmentWidth, segmentHeight;
  int rightBarDx;
  int segmentPitch;
  std::uint32_t muted;         // 1 muted, 0 not
  std::uint32_t channelCount;  // 1 mono, 2 stereo
  std::uint32_t maxLeft, maxRight, minLeft, minRight;
  std::uint32_t left, right;  // right means something only for a stereo channel
  std::uint32_t stepCount;
  std::uint32_t stepLeft, stepRight;
  std::uint32_t volumeSlot, muteSlot;
};

// Index by MixerChannelIndex: MASTER, MIDI, WAVE, CD, LINE, MIC.
extern MixerChannel MixerChannels[kChannelCount];
// 0..5; starts at MASTER.
extern int selectedChannel;

// Every channel back to its start value and MASTER selected, as at program start.
void ResetMixerChannels();
