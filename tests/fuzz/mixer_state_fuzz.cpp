// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as mixer.ini, the software mixer's levels kept between
// runs, to its reading and to the writing of a change into it.
//
// Besides not crashing, the state read holds levels a channel can have (a mono
// channel's sides equal); a change written reads back as written while every
// other value stays as it was read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/mixerdev/mixer_state_file.h"
#include "platform/mixerdev/software_mixer_state.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/jov300-mixer-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = Folder() + "/mixer.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  const SoftwareMixerState fallback = DefaultMixerState();
  const SoftwareMixerState read = ReadMixerState(file, fallback);
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    Check(read.level[c][0] <= kLevelMaximum && read.level[c][1] <= kLevelMaximum);
    if (kSoftChannels[c].channels == 1) Check(read.level[c][0] == read.level[c][1]);
  }

  // A change of one channel, chosen by the input, and a flipped source.
  SoftwareMixerState changed = read;
  const std::size_t channel = size > 0 ? data[0] % kSoftChannelCount : 0;
  const std::uint32_t level = size > 1 ? (data[size - 1] * 257u) : 1234u;
  changed.level[channel] = {level, kSoftChannels[channel].channels == 1 ? level : kLevelMaximum - level};
  changed.muted[channel] = !changed.muted[channel];
  changed.record[channel % kRecordSourceCount] = !changed.record[channel % kRecordSourceCount];
  if (WriteMixerStateChanges(file, read, changed)) Check(ReadMixerState(file, fallback) == changed);
  return 0;
}
