/*
 * Builds the list of mixer drivers; when memory runs out it returns an empty list and the reason
 * as text.
 */
#include "platform/mixerdev/mixer_factory.h"

#include <new>

#include "platform/mixerdev/software_mixer.h"

MixerBackends CreateMixerBackends() {
  MixerBackends backends;
  try {
    backends.drivers.push_back(std::make_unique<SoftwareMixer>());
  } catch (const std::bad_alloc&) {
    backends.drivers.clear();
    backends.error = "no mixer device: tried the built-in software mixer (not enough memory)";
  }
  return backends;
}
