// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/post.h"

#include <atomic>

namespace {
std::atomic<MessagePoster> installedPoster{nullptr};
}

MessagePoster SetMessagePoster(MessagePoster poster) { return installedPoster.exchange(poster); }

bool PostToWindow(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  // Loaded once into a local, so the null check and the call see the same poster even if another
  // thread swaps it meanwhile.
  MessagePoster poster = installedPoster.load();
  return poster != nullptr && poster(window, message, wParam, lParam);
}
