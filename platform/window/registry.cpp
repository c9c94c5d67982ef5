// The registry of live windows and the modal depth of the platform's loops.
#include <QTimer>

#include <algorithm>
#include <unordered_set>

#include "platform/window/internal/window_object.h"

namespace {

std::unordered_set<WindowObject*>& Live() {
  static std::unordered_set<WindowObject*> live;
  return live;
}

std::vector<WindowObject*>& Order() {
  static std::vector<WindowObject*> order;
  return order;
}

int modalDepth = 0;
int qtPumpDepth = 0;
QTimer* qtPump = nullptr;

}  // namespace

void window_internal::RegisterWindow(WindowObject* window) {
  Live().insert(window);
  Order().push_back(window);
}

void window_internal::UnregisterWindow(WindowObject* window) {
  Live().erase(window);
  auto& order = Order();
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

WindowObject* window_internal::FromHandle(WindowHandle handle) {
  auto* window = static_cast<WindowObject*>(handle);
  return Live().count(window) != 0 ? window : nullptr;
}

std::vector<WindowObject*> window_internal::TopLevelWindows() {
  std::vector<WindowObject*> result;
  for (WindowObject* w : Order()) {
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
