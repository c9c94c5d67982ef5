// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the built-in software mixer: the level of each side and the
// mute of its six channels, and which recording sources are selected.
//
// Thread: the UI thread. Plain values, owned by whoever holds them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/media/line_gain.h"

// The six channels, in the order of the program's mixer panel.
enum class SoftChannel : std::size_t { Master, Midi, Wave, Cd, Line, Mic, Count };
inline constexpr std::size_t kSoftChannelCount = static_cast<std::size_t>(SoftChannel::Count);

// The recording sources, in the order of the recording-source list's items.
enum class RecordSource : std::size_t { LineIn, Midi, Cd, Mic, Count };
inline constexpr std::size_t kRecordSourceCount = static_cast<std::size_t>(RecordSource::Count);

inline constexpr std::uint32_t kLevelMaximum = 65535;
// Master starts at three quarters (-12 dB, twelve of the panel's sixteen
// segments) so a first start is not at full loudness; the sources start at
// unity so that each medium plays at its own recorded level.
inline constexpr std::uint32_t kDefaultMasterLevel = 0xC000;
inline constexpr std::uint32_t kDefaultSourceLevel = kLevelMaximum;

struct SoftChannelEntry {
  const char* section;  // the channel's section in mixer.ini
  std::uint32_t channels;
  bool isMaster;   // scales everything that goes out
  AudioLine line;  // the engine line otherwise
};

inline constexpr SoftChannelEntry kSoftChannels[] = {
    {"MASTER", 2, true, AudioLine::Count}, {"MIDI", 2, false, AudioLine::Midi}, {"WAVE", 2, false, AudioLine::Wave},
    {"CD", 2, false, AudioLine::Cd},       {"LINE", 2, false, AudioLine::Line}, {"MIC", 1, false, AudioLine::Mic},
};
static_assert(std::size(kSoftChannels) == kSoftChannelCount);

constexpr const SoftChannelEntry& SoftChannelInfo(SoftChannel channel) {
  return kSoftChannels[static_cast<std::size_t>(channel)];
}

struct SoftwareMixerState {
  // [channel][0 left, 1 right]; a mono channel keeps both sides equal.
  std::array<std::array<std::uint32_t, 2>, kSoftChannelCount> level;
  std::array<bool, kSoftChannelCount> muted;
  std::array<bool, kRecordSourceCount> record;

  bool operator==(const SoftwareMixerState&) const = default;
};

// Master at kDefaultMasterLevel, sources at kDefaultSourceLevel, nothing
// muted, recording from Line-In.
SoftwareMixerState DefaultMixerState();

// A multiplexer records exactly one source: the first selected one, Line-In
// when none is.
void KeepOneRecordSource(SoftwareMixerState& state);
