// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt application behind the window system, screen metrics, time and keys.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/window/application_setup.h"
#include "platform/window/internal/screen_scale.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/internal/window_parts_state.h"
#include "platform/window/window.h"

namespace {

QElapsedTimer& Clock() {
  // The clock starts on the first call and is then shared, so ticks count from that moment and not
  // from system start.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

// Kept for the whole run: QApplication holds on to argc and argv.
struct ApplicationArguments {
  std::vector<std::string> texts{"jov300"};
  std::vector<char*> pointers;
  int count = 0;
  std::string desktopEntry;
};

ApplicationArguments& Arguments() {
  static ApplicationArguments arguments;
  return arguments;
}

// --- the window system's start ---------------------------------------------------

// What Qt says while it starts, held until it is known whether it started.
std::vector<std::pair<QtMsgType, QString>>& HeldMessages() {
  static std::vector<std::pair<QtMsgType, QString>> held;
  return held;
}

// The value given to a Qt option on the command line, or "".
std::string QtOption(std::string_view name) {
  const std::vector<std::string>& texts = Arguments().texts;
  for (std::size_t i = 1; i + 1 < texts.size(); ++i) {
    if (texts[i] == name) return texts[i + 1];
  }
  return {};
}

// The display the window system was to use, as the user named it: the
// display itself where one is named, else the window system.
std::string DisplayName() {
  if (std::string display = QtOption("-display"); !display.empty()) return display;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0') return value;
  }
  if (std::string platform = QtOption("-platform"); !platform.empty()) return platform;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform != nullptr ? platform : "";
}

// Without a window system Qt gives up with a page of advice and aborts; the
// user is told in one line, and the program ends with 1. Through Qt's own
// message handler, only while the application is made.
void HoldStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    HeldMessages().emplace_back(type, message);
    return;
  }
  const std::string display = DisplayName();
  std::fprintf(stderr, "jov300: cannot open the display%s\n",
               display.empty() ? ": none is named in DISPLAY or WAYLAND_DISPLAY" : (" " + display).c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

bool SetUpApplication(const ApplicationSetup& setup) {
  if (QCoreApplication::instance() != nullptr) {
    return false;
  }
  ApplicationArguments& arguments = Arguments();
  // Keeps the program name in front and drops options from an earlier call, so a repeated setup
  // replaces the former one instead of adding to it.
  arguments.texts.resize(1);
  arguments.texts.insert(arguments.texts.end(), setup.toolkitArguments.begin(), setup.toolkitArguments.end());
  arguments.desktopEntry = setup.desktopEntry;
  return true;
}

void window_internal::EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) {
    return;
  }
  ApplicationArguments& arguments = Arguments();
  arguments.pointers.clear();
  for (std::string& text : arguments.texts) {
    arguments.pointers.push_back(text.data());
  }
  arguments.pointers.push_back(nullptr);
  arguments.count = static_cast<int>(arguments.texts.size());
  window_internal::UseScreenScalesAsTheyAre();
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
  // Never destroyed: the program's windows live until the process ends, and Qt
  // must outlive them.
  new QApplication(arguments.count, arguments.pointers.data());
  qInstallMessageHandler(previous);
  // Started: what Qt said meanwhile is said as it would have been.
  for (const auto& [type, message] : HeldMessages()) qt_message_output(type, QMessageLogContext(), message);
  HeldMessages().clear();
  QApplication::setQuitOnLastWindowClosed(false);
  window_internal::InstallPartsAccessibility();
  if (!arguments.desktopEntry.empty()) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(arguments.desktopEntry));
  }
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

bool WindowPlacesKept() {
  window_internal::EnsureApplication();
  return !QGuiApplication::platformName().startsWith("wayland");
}

void KeepOnScreen(int& x, int& y, int width, int height) {
  window_internal::EnsureApplication();
  const QRect window(x, y, width, height);
  QScreen* best = nullptr;
  long long bestShared = -1;
  long long bestDistance = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const QRect shared = area.intersected(window);
    const long long sharedArea = shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
    // Of screens it does not touch, the one whose centre is nearest.
    const QPoint d = area.center() - window.center();
    const long long distance = static_cast<long long>(d.x()) * d.x() + static_cast<long long>(d.y()) * d.y();
    if (sharedArea > bestShared || (sharedArea == bestShared && distance < bestDistance)) {
      best = screen;
      bestShared = sharedArea;
      bestDistance = distance;
    }
  }
  if (best == nullptr) return;
  const QRect area = best->availableGeometry();
  x = std::max(area.left(), std::min(x, area.left() + area.width() - width));
  y = std::max(area.top(), std::min(y, area.top() + area.height() - height));
}

// Milliseconds cut to 32 bits: the count wraps to 0 after about 49.7 days, so compare times by
// unsigned subtraction.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(Clock().elapsed()); }

short GetKeyState(unsigned virtualKey) {
  if (QCoreApplication::instance() == nullptr) {
    return 0;
  }
  // Asks for the modifiers held at this moment, not those of the last event Qt handled.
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
  // A held key sets the top bit, which makes the short negative; callers can test for < 0 or mask
  // with 0x8000.
  return down ? static_cast<short>(0x8000) : 0;
}
