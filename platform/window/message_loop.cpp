// SPDX-License-Identifier: GPL-3.0-or-later
// The message queue and the loop: posting, sending, getting, dispatching.
//
// Posted messages come first, then WM_QUIT, then WM_PAINT for windows that
// need painting, then WM_TIMER, as on the platform the program was made for.
// Qt's own events (input, timers, repaints of the widgets) are processed while
// the loop waits; they only post into this queue.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <cassert>
#include <deque>
#include <mutex>

#include "platform/window/internal/paint_state.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/internal/window_parts_state.h"
#include "platform/window/window.h"

namespace {

struct PostedQueue {
  std::mutex mutex;
  std::deque<Message> messages;
  bool quitPending = false;
  int quitCode = 0;
};

PostedQueue& Queue() {
  static PostedQueue queue;
  return queue;
}

bool OnUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

bool TakePosted(Message* out, bool remove) {
  PostedQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  // Messages for windows destroyed since they were posted are dropped; a null
  // window is a thread message and stays.
  while (!q.messages.empty()) {
    const Message& front = q.messages.front();
    if (front.window != nullptr && window_internal::FromHandle(front.window) == nullptr) {
      q.messages.pop_front();
      continue;
    }
    *out = front;
    if (remove) {
      q.messages.pop_front();
    }
    return true;
  }
  if (q.quitPending) {
    *out = Message{nullptr, WM_QUIT, static_cast<WParam>(q.quitCode), 0};
    if (remove) {
      q.quitPending = false;
    }
    return true;
  }
  return false;
}

bool TakeNext(Message* out, bool remove) {
  if (TakePosted(out, remove)) {
    return true;
  }
  if (WindowObject* w = window_internal::TakePaintRequest(); w != nullptr) {
    *out = Message{window_internal::ToHandle(w), WM_PAINT, 0, 0};
    if (!remove) {
      window_internal::RequestPaint(w);
    }
    return true;
  }
  window_internal::TimerTick tick{};
  if (window_internal::TakeTimerTick(&tick)) {
    *out = Message{tick.window, WM_TIMER, tick.timerId, reinterpret_cast<LParam>(tick.procedure)};
    return true;
  }
  return false;
}

}  // namespace

void window_internal::WakeLoop() {
  if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr) {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread()); d != nullptr) {
      d->wakeUp();
    }
  }
}

bool PostMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (window != nullptr && OnUiThread() && window_internal::FromHandle(window) == nullptr) {
    return false;
  }
  {
    PostedQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.messages.push_back(Message{window, message, wParam, lParam});
  }
  window_internal::WakeLoop();
  return true;
}

void PostQuitMessage(int exitCode) {
  PostedQueue& q = Queue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.quitPending = true;
    q.quitCode = exitCode;
  }
  window_internal::WakeLoop();
}

LResult SendMessage(WindowHandle handle, unsigned message, WParam wParam, LParam lParam) {
  assert(OnUiThread());
  WindowObject* window = window_internal::FromHandle(handle);
  if (window == nullptr || window->procedure == nullptr) {
    return 0;
  }
  return window->procedure(handle, message, wParam, lParam);
}

bool GetMessage(Message* message) {
  window_internal::EnsureApplication();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (TakeNext(message, true)) {
      return message->message != WM_QUIT;
    }
    // Quiet: what the windows' parts show is taken again before the wait.
    window_internal::RefreshStaleParts();
    if (TakeNext(message, true)) {
      return message->message != WM_QUIT;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

bool PeekMessage(Message* message, unsigned removeFlag) {
  window_internal::EnsureApplication();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (TakeNext(message, (removeFlag & PM_REMOVE) != 0)) {
    return true;
  }
  // Quiet: what the windows' parts show is taken again.
  window_internal::RefreshStaleParts();
  return false;
}

void TranslateMessage(const Message*) {
  // Character messages are not used by the program's own windows; dialog
  // controls get their text input from Qt directly.
}

LResult DispatchMessage(const Message* message) {
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto procedure = reinterpret_cast<TimerProcedure>(message->lParam);
    if (window_internal::FromHandle(message->window) == nullptr) {
      return 0;
    }
    procedure(message->window, WM_TIMER, message->wParam, GetTickCount());
    window_internal::NoteDispatched(window_internal::FromHandle(message->window), WM_TIMER);
    return 0;
  }
  if (message->window == nullptr) {
    return 0;
  }
  const LResult result = SendMessage(message->window, message->message, message->wParam, message->lParam);
  window_internal::NoteDispatched(window_internal::FromHandle(message->window), message->message);
  return result;
}

void PumpMessages() {
  Message message;
  while (PeekMessage(&message, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}
