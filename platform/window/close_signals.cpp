#include "platform/window/close_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/window/internal/window_object.h"
#include "platform/window/window.h"

namespace {

int pipeEnds[2] = {-1, -1};
WindowHandle target = nullptr;
QSocketNotifier* notifier = nullptr;

// Only what is safe in a signal handler: one write, errno kept.
void NoteSignal(int) {
  const int saved = errno;
  const char byte = 1;
  (void)!write(pipeEnds[1], &byte, 1);
  errno = saved;
}

void PostClose() {
  char bytes[64];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  if (target != nullptr && IsWindow(target)) PostMessage(target, WM_CLOSE, 0, 0);
}

}  // namespace

bool CloseWindowOnTerminationSignals(WindowHandle window) {
  window_internal::EnsureApplication();
  if (notifier == nullptr) {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { PostClose(); });
  }
  target = window;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after its first signal, so a second one ends the program.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}
