// SPDX-License-Identifier: GPL-3.0-or-later
// The table of live windows, and the modal depth of the platform's loops.
//
// A handle is (generation << kIndexBits) | (slot + 1). A slot's generation
// goes up when its window is destroyed, and freed entries are reused oldest
// first, so a handle kept past its window names no window for as long as
// possible and never the window that now holds its slot.
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/window/internal/window_object.h"

namespace {

constexpr unsigned kIndexBits = 20;  // up to about a million windows at once
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::uintptr_t kLastGeneration = ~std::uintptr_t{0} >> kIndexBits;

struct Slot {
  WindowObject* window = nullptr;
  std::uintptr_t generation = 1;
};

struct WindowTable {
  std::vector<Slot> entries;
  std::deque<std::size_t> freeSlots;  // oldest freed first
  std::vector<WindowObject*> order;   // live windows, oldest first
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

WindowHandle Encode(std::size_t index, std::uintptr_t generation) {
  return reinterpret_cast<WindowHandle>((generation << kIndexBits) | (index + 1));
}

int modalDepth = 0;
int qtPumpDepth = 0;
QTimer* qtPump = nullptr;

}  // namespace

void window_internal::RegisterWindow(WindowObject* window) {
  WindowTable& t = Table();
  std::size_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.front();
    t.freeSlots.pop_front();
  } else {
    index = t.entries.size();
    t.entries.emplace_back();
  }
  // Running out of entries is a leak of a million windows, not a condition to handle.
  Q_ASSERT(index < kIndexMask);
  Slot& slot = t.entries[index];
  slot.window = window;
  window->handle = Encode(index, slot.generation);
  t.order.push_back(window);
}

void window_internal::UnregisterWindow(WindowObject* window) {
  WindowTable& t = Table();
  const auto value = reinterpret_cast<std::uintptr_t>(window->handle);
  const std::size_t index = (value & kIndexMask) - 1;
  if (index < t.entries.size() && t.entries[index].window == window) {
    Slot& slot = t.entries[index];
    slot.window = nullptr;
    // A slot whose generations are used up is never handed out again.
    if (++slot.generation <= kLastGeneration) {
      t.freeSlots.push_back(index);
    }
  }
  t.order.erase(std::remove(t.order.begin(), t.order.end(), window), t.order.end());
}

WindowObject* window_internal::FromHandle(WindowHandle handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const std::uintptr_t low = value & kIndexMask;
  if (low == 0) {
    return nullptr;
  }
  const WindowTable& t = Table();
  const std::size_t index = low - 1;
  if (index >= t.entries.size() || t.entries[index].generation != value >> kIndexBits) {
    return nullptr;
  }
  return t.entries[index].window;
}

std::vector<WindowObject*> window_internal::TopLevelWindows() {
  std::vector<WindowObject*> result;
  for (WindowObject* w : Table().order) {
    if (w->parent == nullptr) {
      result.push_back(w);
    }
  }
  return result;
}

void window_internal::EnterModal() { ++modalDepth; }
void window_internal::LeaveModal() { --modalDepth; }
int window_internal::ModalDepth() { return modalDepth; }

// While Qt runs a modal loop of its own, the program's queue is drained every
// few milliseconds, so timers, notices and posted commands are not held up.
void window_internal::BeginQtModalPump() {
  if (qtPumpDepth++ == 0) {
    if (qtPump == nullptr) {
      qtPump = new QTimer();
      qtPump->setInterval(10);
      QObject::connect(qtPump, &QTimer::timeout, [] { PumpMessages(); });
    }
    qtPump->start();
  }
}

void window_internal::EndQtModalPump() {
  if (--qtPumpDepth == 0 && qtPump != nullptr) {
    qtPump->stop();
  }
}
