// SPDX-License-Identifier: GPL-3.0-or-later
// Window timers on QTimer. A tick only marks the timer due; the loop turns a
// due timer into one WM_TIMER, so a slow handler never piles ticks up.
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/window/internal/paint_state.h"
#include "platform/window/internal/window_object.h"

namespace {

struct TimerEntry {
  std::unique_ptr<QTimer> timer;
  TimerProcedure procedure = nullptr;
  bool due = false;
  std::uint64_t dueOrder = 0;
};

// Keyed by handle: a timer of a destroyed window can never fire for a new one.
using TimerKey = std::pair<WindowHandle, std::uintptr_t>;

std::map<TimerKey, TimerEntry>& Timers() {
  static std::map<TimerKey, TimerEntry> timers;
  return timers;
}

std::uint64_t nextDueOrder = 1;

}  // namespace

std::uintptr_t SetTimer(WindowHandle handle, std::uintptr_t timerId, unsigned periodMs, TimerProcedure procedure) {
  window_internal::EnsureApplication();
  WindowObject* window = window_internal::FromHandle(handle);
  if (window == nullptr || timerId == 0) {
    return 0;
  }
  const TimerKey key{handle, timerId};
  TimerEntry& entry = Timers()[key];
  if (!entry.timer) {
    entry.timer = std::make_unique<QTimer>();
    entry.timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(entry.timer.get(), &QTimer::timeout, [key] {
      auto it = Timers().find(key);
      if (it != Timers().end() && !it->second.due) {
        it->second.due = true;
        it->second.dueOrder = nextDueOrder++;
        window_internal::WakeLoop();
      }
    });
  }
  entry.procedure = procedure;
  entry.due = false;
  entry.timer->start(static_cast<int>(std::max(1u, periodMs)));
  return timerId;
}

bool KillTimer(WindowHandle handle, std::uintptr_t timerId) { return Timers().erase(TimerKey{handle, timerId}) != 0; }

bool window_internal::TakeTimerTick(TimerTick* tick) {
  TimerEntry* oldest = nullptr;
  TimerKey oldestKey{};
  for (auto& [key, entry] : Timers()) {
    if (entry.due && (oldest == nullptr || entry.dueOrder < oldest->dueOrder)) {
      oldest = &entry;
      oldestKey = key;
    }
  }
  if (oldest == nullptr) {
    return false;
  }
  oldest->due = false;
  *tick = TimerTick{oldestKey.first, oldestKey.second, oldest->procedure};
  return true;
}

void window_internal::ForgetTimers(WindowObject* window) {
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    it = it->first.first == window->handle ? timers.erase(it) : std::next(it);
  }
}
