// SPDX-License-Identifier: GPL-3.0-or-later
// Which windows wait for WM_PAINT.
#include <algorithm>
#include <vector>

#include "platform/window/internal/paint_state.h"

namespace {
// Windows waiting for WM_PAINT, oldest request first, none listed twice. The pointers are
// borrowed, so ForgetPaintRequest takes a window out by its address.
std::vector<WindowObject*>& Waiting() {
  static std::vector<WindowObject*> waiting;
  return waiting;
}
}  // namespace

void window_internal::RequestPaint(WindowObject* window) {
  auto& waiting = Waiting();
  if (std::find(waiting.begin(), waiting.end(), window) == waiting.end()) {
    waiting.push_back(window);
  }
  // A parent paints over its buttons, so they paint again after it.
  for (WindowObject* child : window->children) {
    // A child without a Qt widget of its own moves behind its parent: {child, parent} becomes
    // {parent, child}, so the parent's painting cannot end up on top.
    if (child->Widget() == nullptr && child->visible) {
      waiting.erase(std::remove(waiting.begin(), waiting.end(), child), waiting.end());
      waiting.push_back(child);
    }
  }
  WakeLoop();
}

WindowObject* window_internal::TakePaintRequest() {
  auto& waiting = Waiting();
  while (!waiting.empty()) {
    WindowObject* w = waiting.front();
    waiting.erase(waiting.begin());
    // Hidden or no longer known windows are dropped, not kept for later; they need a new request.
    if (FromHandle(window_internal::ToHandle(w)) != nullptr && w->visible) {
      return w;
    }
  }
  return nullptr;
}

void window_internal::ForgetPaintRequest(WindowObject* window) {
  auto& waiting = Waiting();
  waiting.erase(std::remove(waiting.begin(), waiting.end(), window), waiting.end());
}
