// What a window handle points to, for the window system's own files.
//
// Every window is a WindowObject (or a subclass of it for the kinds that keep
// more state); the handle is its address. A window's procedure is its class's
// procedure: registered classes bring the program's, built-in classes (the
// owner-drawn button, dialogs and their controls) bring one of ours. Live
// windows are kept in a registry so that a stale handle is recognised.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/window/window.h"

class QWidget;

struct WindowObject {
  virtual ~WindowObject() = default;

  std::string className;
  WindowProcedure procedure = nullptr;
  unsigned classStyle = 0;
  unsigned style = 0;
  unsigned exStyle = 0;
  unsigned controlId = 0;
  WindowObject* parent = nullptr;
  std::vector<WindowObject*> children;
  std::string text;
  void* userData = nullptr;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;

  // A child's rectangle in its parent's client coordinates; a top-level
  // window's outer rectangle in screen coordinates.
  Rect rect;

  // The Qt widget that stands for the window on screen, if it has one of its
  // own (top-level windows, dialogs, dialog controls). Owner-drawn buttons of a
  // framebuffer window have none: they are areas of their parent.
  virtual QWidget* Widget() { return nullptr; }

  // Called by DestroyWindow after WM_DESTROY, before the object is deleted.
  virtual void OnDestroy() {}

  // Called by SetWindowText after `text` changed, for the kinds that show it
  // in a widget of their own (dialog captions, control texts).
  virtual void TextChanged() {}
};

namespace window_internal {

// The QApplication is made on first use (with the platform plugin Qt picks,
// QT_QPA_PLATFORM=offscreen in tests).
void EnsureApplication();

void RegisterWindow(WindowObject* window);
void UnregisterWindow(WindowObject* window);
// nullptr when the handle is not a live window.
WindowObject* FromHandle(WindowHandle handle);
inline WindowHandle ToHandle(WindowObject* window) { return window; }

// All live top-level windows (no parent), oldest first.
std::vector<WindowObject*> TopLevelWindows();

// Links a new object under its parent, registers it, and sends WM_CREATE
// (lParam: a CreateParams). Returns false (and destroys it) when WM_CREATE
// answered -1. Used by CreateWindowEx and by the dialog builder.
bool FinishCreate(WindowObject* window, const CreateParams& params);

// The modal depth of the platform's own loops (dialogs, message boxes, menus):
// while it is above 0 the main window's widget refuses input.
void EnterModal();
void LeaveModal();
int ModalDepth();

// Runs a Qt-side modal call (QMessageBox::exec, QMenu::exec, QFileDialog::exec)
// while the program's own queue keeps being dispatched, as the original
// platform's modal loops do: timers and notices go on under a message box.
template <typename F>
auto RunQtModal(F&& call) -> decltype(call());
void BeginQtModalPump();
void EndQtModalPump();

}  // namespace window_internal

template <typename F>
auto window_internal::RunQtModal(F&& call) -> decltype(call()) {
  EnterModal();
  BeginQtModalPump();
  struct Leave {
    ~Leave() {
      EndQtModalPump();
      LeaveModal();
    }
  } leave;
  return call();
}
