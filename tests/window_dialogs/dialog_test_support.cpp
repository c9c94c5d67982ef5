// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window_dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/window/internal/window_object.h"

namespace dialog_test {

// Supplies the pieces the dialog tests plug into the window system: a scripted procedure, a main
// window that logs commands and timer ticks, and a watchdog for stuck modal windows. Messages flow
// from the dialog loop into ScriptedProcedure, which logs them in the global script and asks its
// handler before falling back to default answers. The logs live in function-local statics, made at
// first use and shared by the tests of a process, so they must be emptied between tests.
void EnsureQt() { window_internal::EnsureApplication(); }

struct ModalGuard::State {
  QTimer timer;
  // A QPointer turns null when its widget is destroyed, so a new dialog at the same address is not
  // taken for the old one.
  QPointer<QWidget> watched;
  int elapsedMs = 0;
};

ModalGuard::ModalGuard(int limitMs) : state_(new State) {
  EnsureQt();
  constexpr int kStepMs = 100;
  state_->timer.setInterval(kStepMs);
  // Captures the state pointer and not the guard; deleting the state destroys the timer and its
  // connection with it.
  QObject::connect(&state_->timer, &QTimer::timeout, [state = state_, limitMs] {
    QWidget* modal = QApplication::activeModalWidget();
    // A newly seen modal window starts from zero. With a limit of 3000 it is rejected on the 30th
    // tick after the one that first saw it.
    if (modal == nullptr || modal != state->watched) {
      state->watched = modal;
      state->elapsedMs = 0;
      return;
    }
    state->elapsedMs += kStepMs;
    if (state->elapsedMs >= limitMs) {
      ADD_FAILURE() << "a modal window (" << modal->windowTitle().toStdString() << ") stayed open; rejected";
      if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr) {
        dialog->reject();
      } else {
        modal->close();
      }
      // A window that refuses to close gets another full limit before the next failure is
      // reported.
      state->elapsedMs = 0;
    }
  });
  state_->timer.start();
}

ModalGuard::~ModalGuard() { delete state_; }

std::vector<Received> DialogScript::Commands() const {
  std::vector<Received> commands;
  for (const Received& r : received) {
    if (r.message == WM_COMMAND) {
      commands.push_back(r);
    }
  }
  return commands;
}

DialogScript& Script() {
  static DialogScript script;
  return script;
}

void ResetScript() { Script() = DialogScript{}; }

std::intptr_t ScriptedProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  DialogScript& script = Script();
  // Logged before the handler runs, so a handler finds the current message already in received,
  // and messages it causes come after it.
  script.received.push_back(Received{dialog, message, wParam, lParam});
  if (script.onMessage) {
    if (const std::intptr_t taken = script.onMessage(dialog, message, wParam, lParam); taken != 0) {
      return taken;
    }
  }
  if (message == WM_INITDIALOG) {
    return script.initDialogResult;
  }
  if (message == WM_COMMAND && (LowWord(wParam) == IDOK || LowWord(wParam) == IDCANCEL)) {
    EndDialog(dialog, LowWord(wParam));
    return 1;
  }
  return 0;
}

void RunScripted(RecordingUiDriver& driver, const DialogTemplate& dialogTemplate,
                 std::function<void(WindowHandle)> actions) {
  driver.AnswerNextDialog([actions](WindowHandle dialog) {
    actions(dialog);
    // Posted and not sent, so that messages queued by the actions are handled before the cancel
    // ends the dialog.
    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  DialogBoxParam(&dialogTemplate, nullptr, ScriptedProcedure, 0);
}

std::vector<Received>& MainWindowMessages() {
  static std::vector<Received> messages;
  return messages;
}

namespace {

LResult MainProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_COMMAND || message == WM_TIMER) {
    MainWindowMessages().push_back(Received{window, message, wParam, lParam});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

WindowHandle MakeMainWindow() {
  // A static initialiser runs once per process, so later calls do not register the same class name
  // again.
  static const bool registered = [] {
    WindowClass windowClass;
    windowClass.procedure = &MainProcedure;
    windowClass.className = "DialogTestMain";
    return RegisterClass(windowClass) != 0;
  }();
  if (!registered) {
    return nullptr;
  }
  // Cleared before creation, so the log belongs to the new window alone.
  MainWindowMessages().clear();
  return CreateWindowEx(0, "DialogTestMain", "Dialog test", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 80, 300, 200,
                        nullptr, 0, nullptr);
}

}  // namespace dialog_test
