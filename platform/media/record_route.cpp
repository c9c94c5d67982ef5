// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/record_route.h"

#include <atomic>

namespace {
// One bit per source, so a reader never sees half of a change.
std::atomic<unsigned> routeBits{1u};
}  // namespace

void SetRecordRoute(RecordRoute route) {
  routeBits.store((route.line ? 1u : 0u) | (route.midi ? 2u : 0u) | (route.cd ? 4u : 0u) | (route.mic ? 8u : 0u));
}

RecordRoute GetRecordRoute() {
  unsigned bits = routeBits.load();
  return {(bits & 1u) != 0, (bits & 2u) != 0, (bits & 4u) != 0, (bits & 8u) != 0};
}
