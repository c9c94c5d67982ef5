// SPDX-License-Identifier: GPL-3.0-or-later
// What a window handle points to, for the window system's own files.
//
// Every window is a WindowObject, a subclass of it for each kind: a top-level
// framebuffer window, an owner-drawn button, a dialog, a dialog control. What
// differs between the kinds are the virtual methods below, so the generic
// calls (window.cpp) never ask which kind a window is. A window's procedure
// is its class's procedure: registered classes bring the program's, built-in
// classes (the owner-drawn button, dialogs and their controls) bring one of
// ours. Live windows are kept in a table (registry.cpp) that hands out their
// handles: a slot index with a generation, so a stale handle is recognised.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/window/close_signals.h"
#include "platform/window/window.h"

class QWidget;
struct ButtonWindow;
struct FramebufferWindow;
namespace dialog_internal {
struct ControlObject;
struct DialogObject;
}  // namespace dialog_internal

struct WindowObject {
  virtual ~WindowObject() = default;

  WindowHandle handle = nullptr;  // given by the table when the window is registered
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
  // in a widget of their own (window titles, dialog captions, control texts).
  virtual void TextChanged() {}

  // The framebuffer window this window draws into: a top-level window of a
  // registered class itself, a child without a widget its parent's; nullptr
  // for windows with widgets of their own.
  virtual FramebufferWindow* Framebuffer();
  virtual ButtonWindow* AsButton() { return nullptr; }
  virtual dialog_internal::ControlObject* AsControl() { return nullptr; }
  virtual dialog_internal::DialogObject* AsDialog() { return nullptr; }

  // Minimised state: only top-level framebuffer windows have one.
  virtual bool Minimized() const { return false; }
  virtual void SetMinimized(bool) {}
  // Shows what is new after the window became visible.
  virtual void PaintShown();
  // SetWindowPos: moves and sizes as the flags allow.
  virtual void Place(int x, int y, int width, int height, bool move, bool size);
  virtual Rect ClientRect();
  // The screen position of the client area's top left corner.
  virtual Point ClientOrigin();
  // InvalidateRect: the window is painted again soon.
  virtual void Invalidate();
};

namespace window_internal {

// The QApplication is made on first use (with the platform plugin Qt picks,
// QT_QPA_PLATFORM=offscreen in tests).
void EnsureApplication();

void RegisterWindow(WindowObject* window);
void UnregisterWindow(WindowObject* window);
// nullptr when the handle is not a live window.
WindowObject* FromHandle(WindowHandle handle);
inline WindowHandle ToHandle(const WindowObject* window) { return window != nullptr ? window->handle : nullptr; }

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
// While the session ends nothing new is run: the result is a default value.
template <typename F>
auto RunQtModal(F&& call) -> decltype(call());
void BeginQtModalPump();
void EndQtModalPump();

}  // namespace window_internal

template <typename F>
auto window_internal::RunQtModal(F&& call) -> decltype(call()) {
  if (SessionEnding()) {
    return decltype(call()){};
  }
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
