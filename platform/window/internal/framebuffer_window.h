// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows of registered classes and their owner-drawn buttons.
//
// A FramebufferWindow keeps its client area as one image. Its device contexts
// and those of its button children draw into that image, in the program's
// pixels, which the image holds at the art's scale for the screen; the widget
// shows it pixel for pixel, or averaged down at a fractional scale.
//
// Thread: UI thread only.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "platform/window/internal/window_object.h"
#include "platform/window/internal/window_parts_state.h"

class FramebufferWidget;

struct FramebufferWindow : WindowObject {
  FramebufferWidget* widget = nullptr;  // owned; deleted when the window goes
  QImage framebuffer;                   // the client area, `scale` image pixels to a client pixel
  int scale = 1;                        // the art's scale for the window's screen: 1, 2 or 3
  QImage shown;                         // the client area as the widget last painted it
  int border = 0;                       // pixels of border on each side
  WindowObject* capture = nullptr;      // the child that has the mouse while a button is held
  bool minimized = false;
  PartsState parts;  // what the program says its pixels show (window_parts.h)

  QWidget* Widget() override;
  void OnDestroy() override;
  void TextChanged() override;
  FramebufferWindow* Framebuffer() override { return this; }
  bool Minimized() const override { return minimized; }
  void SetMinimized(bool on) override { minimized = on; }
  void PaintShown() override;
  void Place(int x, int y, int width, int height, bool move, bool size) override;
  Rect ClientRect() override;
  Point ClientOrigin() override;
  void Invalidate() override;

  // The client area's size in the program's pixels.
  int ClientWidth() const { return framebuffer.width() / scale; }
  int ClientHeight() const { return framebuffer.height() / scale; }
  // Resizes the client area, keeping what is drawn where it still fits.
  void ResizeClient(int width, int height);
  // The screen's density asks for art of another scale: the client area is
  // made again at that scale and painted anew.
  void UseScale(int newScale);
  // Shows the framebuffer's rectangle (client coordinates) on screen soon,
  // unless it holds what is shown there already.
  void ScheduleRepaint(const QRect& clientRect);
  // Shows the rectangle anew whatever the framebuffer holds: for what is
  // painted over it (the focus outline).
  void Repaint(const QRect& clientRect);
  // The widget painted: what it shows is the framebuffer as it is now.
  void Painted() { shown = framebuffer; }
  // Begins a window drag by the pointer (with the window manager's help when
  // there is one, by following the pointer otherwise).
  void StartDrag();
};

// An owner-drawn child button: an area of its parent that takes the mouse and
// asks the parent to draw it.
struct ButtonWindow : WindowObject {
  bool pressed = false;   // shows its down face
  bool tracking = false;  // the mouse went down on it and is still held
  bool keyDown = false;   // Space or Enter holds it down

  ButtonWindow* AsButton() override { return this; }
};

namespace window_internal {

// The framebuffer window a window draws into (itself, or its top-level
// ancestor for a child), or nullptr for windows with widgets of their own.
FramebufferWindow* FramebufferOf(WindowObject* window);
// The child's offset within its framebuffer window's client area.
QPoint OffsetInFramebuffer(WindowObject* window);

// The procedure of the built-in "BUTTON" class.
LResult ButtonProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// The class registered under a name, or nullptr.
const WindowClass* FindRegisteredClass(const char* name);

}  // namespace window_internal
