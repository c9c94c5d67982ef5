// The Qt application behind the window system, screen metrics, time and keys.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include "platform/window/internal/window_object.h"
#include "platform/window/window.h"

namespace {

QElapsedTimer& Clock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

}  // namespace

void window_internal::EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) {
    return;
  }
  static int argc = 1;
  static char name[] = "jov300";
  static char* argv[] = {name, nullptr};
  // Never destroyed: the program's windows live until the process ends, and Qt
  // must outlive them.
  new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  Clock();
}

int GetSystemMetrics(int index) {
  window_internal::EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return 0;
  }
  const QRect geometry = screen->geometry();
  switch (index) {
    case SM_CXSCREEN:
      return geometry.width();
    case SM_CYSCREEN:
      return geometry.height();
    default:
      return 0;
  }
}

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(Clock().elapsed()); }

short GetKeyState(unsigned virtualKey) {
  if (QCoreApplication::instance() == nullptr) {
    return 0;
  }
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  bool down = false;
  switch (virtualKey) {
    case VK_SHIFT:
      down = mods.testFlag(Qt::ShiftModifier);
      break;
    case VK_CONTROL:
      down = mods.testFlag(Qt::ControlModifier);
      break;
    case VK_MENU:
      down = mods.testFlag(Qt::AltModifier);
      break;
    default:
      break;
  }
  return down ? static_cast<short>(0x8000) : 0;
}
