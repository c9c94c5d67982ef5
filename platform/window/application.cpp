// The Qt application behind the window system, screen metrics, time and keys.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <string>
#include <vector>

#include "platform/window/application_setup.h"
#include "platform/window/internal/screen_scale.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/internal/window_parts_state.h"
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

}  // namespace

bool SetUpApplication(const ApplicationSetup& setup) {
  if (QCoreApplication::instance() != nullptr) {
    return false;
  }
  ApplicationArguments& arguments = Arguments();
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
  // Never destroyed: the program's windows live until the process ends, and Qt
  // must outlive them.
  new QApplication(arguments.count, arguments.pointers.data());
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
