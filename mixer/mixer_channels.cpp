// The channel records and their start values.
#include "mixer/mixer_channels.h"

#include <iterator>

namespace {

constexpr std::uint32_t kFull = 65535;
constexpr std::uint32_t kStartStep = 4096;

// Levels, bounds and slots are those of a card not yet opened; opening the
// mixer replaces them with the card's own.
const MixerChannel kChannelStart[] = {
    {190, 189, 87, 89, 35, 7, 201, 202, 203, 89, 22, 13, 2, 18, 4, 0, 2, kFull, kFull, 0, 0, kFull, kFull, 16, kStartStep, kStartStep, 0, 0},
    {192, 191, 135, 89, 22, 7, 204, 205, 206, 136, 22, 9, 2, 12, 4, 0, 2, kFull, kFull, 0, 0, kFull, kFull, 16, kStartStep, kStartStep, 0, 0},
    {194, 193, 171, 89, 23, 7, 204, 205, 206, 172, 22, 9, 2, 12, 4, 0, 2, kFull, kFull, 0, 0, kFull, kFull, 16, kStartStep, kStartStep, 0, 0},
    {196, 195, 213, 89, 11, 7, 204, 205, 206, 208, 22, 9, 2, 12, 4, 0, 2, kFull, kFull, 0, 0, kFull, kFull, 16, kStartStep, kStartStep, 0, 0},
    {198, 197, 243, 89, 23, 7, 204, 205, 206, 244, 22, 9, 2, 12, 4, 0, 2, kFull, kFull, 0, 0, kFull, kFull, 16, kStartStep, kStartStep, 0, 0},
    {200, 199, 281, 89, 17, 7, 204, 205, 206, 285, 22, 9, 2, 0, 4, 0, 1, kFull, kFull, 0, 0, kFull, kFull, 16, kStartStep, kStartStep, 0, 0},
};
static_assert(std::size(kChannelStart) == kChannelCount);

}  // namespace

MixerChannel MixerChannels[kChannelCount] = {
    kChannelStart[0], kChannelStart[1], kChannelStart[2], kChannelStart[3], kChannelStart[4], kChannelStart[5],
};
int selectedChannel = kMaster;

void ResetMixerChannels() {
  for (int k = 0; k < kChannelCount; ++k) {
    MixerChannels[k] = kChannelStart[k];
  }
  selectedChannel = kMaster;
}
