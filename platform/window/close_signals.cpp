// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/close_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/internal/dialog_object.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/window.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How often the close looks whether the modal loops have all returned.
constexpr int kCloseRetryMs = 10;

int pipeEnds[2] = {-1, -1};
WindowHandle target = nullptr;
QSocketNotifier* notifier = nullptr;
bool ending = false;

// Only what is safe in a signal handler: one write, errno kept.
void NoteSignal(int) {
  const int saved = errno;
  const char byte = 1;
  (void)!write(pipeEnds[1], &byte, 1);
  errno = saved;
}

// Ends every modal loop that runs: the program's own dialogs get the Cancel
// their procedures know (so they tidy up as a user's Cancel would), the
// boxes and menus Qt runs are closed. None of them is destroyed here: each
// loop returns first and its caller lets it go.
void EndModalLoops() {
  std::vector<WindowHandle> dialogs;
  for (WindowObject* window : window_internal::TopLevelWindows()) {
    if (dialog_internal::DialogObject* dialog = window->AsDialog(); dialog != nullptr && !dialog->loop->ended) {
      dialogs.push_back(window->handle);
    }
  }
  for (WindowHandle dialog : dialogs) {
    if (IsWindow(dialog)) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    if (IsWindow(dialog)) EndDialog(dialog, IDCANCEL);
  }
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QDialog*>(widget); box != nullptr && box->isVisible()) box->reject();
  }
}

// The main window is closed only from the outermost loop: closed from inside
// a modal loop, it would destroy the box that loop still runs.
void CloseWhenNoModalLoopRuns() {
  if (window_internal::ModalDepth() > 0) {
    EndModalLoops();
    QTimer::singleShot(kCloseRetryMs, [] { CloseWhenNoModalLoopRuns(); });
    return;
  }
  if (target != nullptr && IsWindow(target)) PostMessage(target, WM_CLOSE, 0, 0);
}

void OnSignal() {
  char bytes[64];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  if (ending) return;
  ending = true;
  EndModalLoops();
  CloseWhenNoModalLoopRuns();
}

}  // namespace

bool CloseWindowOnTerminationSignals(WindowHandle window) {
  window_internal::EnsureApplication();
  if (notifier == nullptr) {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { OnSignal(); });
  }
  target = window;
  ending = false;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after its first signal, so a second one ends the program.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : kSignals) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  return true;
}

bool SessionEnding() { return ending; }
