// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog tests share: a scripted dialog procedure that records what
// it receives, a main window to own dialogs, and the Qt test environment.
#pragma once

#include <functional>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "tests/support/recording_ui_driver.h"

namespace dialog_test {

// Makes the window system's QApplication now, for tests that start Qt timers
// before their first window call.
void EnsureQt();

struct Received {
  WindowHandle window;
  unsigned message;
  WParam wParam;
  LParam lParam;
};

// The dialog procedure's script: onMessage runs first (non-zero: taken);
// otherwise IDOK and IDCANCEL end the dialog with their id and WM_INITDIALOG
// answers initDialogResult.
struct DialogScript {
  std::function<std::intptr_t(WindowHandle, unsigned, WParam, LParam)> onMessage;
  std::intptr_t initDialogResult = 1;
  std::vector<Received> received;

  std::vector<Received> Commands() const;
};

DialogScript& Script();
void ResetScript();
std::intptr_t ScriptedProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

// Runs the scripted procedure on dialogTemplate: once the dialog is up,
// driver does actions in it and then cancels it.
void RunScripted(RecordingUiDriver& driver, const DialogTemplate& dialogTemplate,
                 std::function<void(WindowHandle)> actions);

// A plain top-level window of a registered class, shown, that records its
// messages (WM_COMMAND and WM_TIMER included).
WindowHandle MakeMainWindow();
std::vector<Received>& MainWindowMessages();

// While it lives, a Qt dialog that stays the active modal window for longer
// than the limit fails the test and is rejected, so a test that did not
// expect it (a warning of Qt's own, say) ends instead of hanging.
class ModalGuard {
 public:
  explicit ModalGuard(int limitMs = 3000);
  ~ModalGuard();
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

 private:
  struct State;
  State* state_;
};

// WM_COMMAND's parts.
inline unsigned CommandId(const Received& r) { return LowWord(r.wParam); }
inline unsigned NoticeCode(const Received& r) { return HighWord(r.wParam); }

}  // namespace dialog_test
