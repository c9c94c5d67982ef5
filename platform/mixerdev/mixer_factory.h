// Picks the mixer backends, once, at the first mixer call. Today there is one:
// the built-in software mixer. A hardware mixer, when there is one, would be
// tried first and the software mixer kept as the stand-in.
//
// Thread: the UI thread. The drivers are the caller's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mixerdev/mixer_driver.h"

struct MixerBackends {
  std::vector<std::unique_ptr<MixerDriver>> drivers;  // device index order
  std::string error;                                  // when drivers is empty: each backend tried and why it failed
};

MixerBackends CreateMixerBackends();
