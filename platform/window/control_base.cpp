// SPDX-License-Identifier: GPL-3.0-or-later
// What every dialog control shares: its window procedure, its texts, its
// notices to the dialog, and the focus notices.
#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

constexpr const char* kControlProperty = "jovControl";

// Focus moves come from Qt (clicks, Tab, SetFocus); the window system's own
// focus record and the controls' focus notices follow them.
void OnFocusChanged(QWidget* old, QWidget* now) {
  ControlObject* lost = ControlOfWidget(old);
  ControlObject* gained = ControlOfWidget(now);
  if (lost == gained) {
    return;
  }
  if (lost != nullptr && lost->KillFocusNotice() != 0) {
    lost->Notify(lost->KillFocusNotice());
  }
  if (gained != nullptr) {
    if (GetFocus() != window_internal::ToHandle(gained)) {
      SetFocus(window_internal::ToHandle(gained));
    }
    if (gained->SetFocusNotice() != 0) {
      gained->Notify(gained->SetFocusNotice());
    }
  }
}

void WatchFocusOnce() {
  static bool watching = false;
  if (!watching && qApp != nullptr) {
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &OnFocusChanged);
  }
}

}  // namespace

ControlObject::~ControlObject() { delete widget.data(); }

void ControlObject::OnDestroy() {
  if (widget != nullptr) {
    widget->setProperty(kControlProperty, QVariant());
    delete widget.data();
  }
}

DialogObject* ControlObject::Dialog() const { return DialogFromHandle(window_internal::ToHandle(parent)); }

void ControlObject::Notify(unsigned notice) {
  // Texts set while the dialog is being built are not changes to tell.
  if (parent == nullptr || window_internal::FromHandle(window_internal::ToHandle(this)) == nullptr) {
    return;
  }
  const WParam wParam = (static_cast<WParam>(notice & 0xFFFFu) << 16) | (controlId & 0xFFFFu);
  PostMessage(window_internal::ToHandle(parent), WM_COMMAND, wParam,
              reinterpret_cast<LParam>(window_internal::ToHandle(this)));
}

void ControlObject::Attach(QWidget* controlWidget) {
  widget = controlWidget;
  controlWidget->setProperty(kControlProperty,
                             QVariant::fromValue(static_cast<void*>(static_cast<WindowObject*>(this))));
  WatchFocusOnce();
}

bool ControlObject::CanTakeUserInput() const { return widget != nullptr && enabled && visible && !destroying; }

LResult ControlObject::Handle(unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SETTEXT:
      text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      ShowText();
      return 1;
    case WM_GETTEXT:
      return CopyText(text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(text.size());
    case WM_SETFOCUS:
      if (widget != nullptr && TakesFocus() && !widget->hasFocus()) {
        SetFocus(window_internal::ToHandle(this));
      }
      return 0;
    case WM_CLOSE:
      return 0;
    default:
      return DefWindowProc(window_internal::ToHandle(this), message, wParam, lParam);
  }
}

LResult ControlWindowProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  ControlObject* control = ControlFromHandle(window);
  if (control == nullptr || message == WM_CREATE || message == WM_DESTROY) {
    return 0;
  }
  return control->Handle(message, wParam, lParam);
}

ControlObject* ControlFromHandle(WindowHandle handle) {
  WindowObject* window = window_internal::FromHandle(handle);
  return window != nullptr ? window->AsControl() : nullptr;
}

DialogObject* DialogFromHandle(WindowHandle handle) {
  WindowObject* window = window_internal::FromHandle(handle);
  return window != nullptr ? window->AsDialog() : nullptr;
}

ControlObject* ControlOfWidget(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QVariant value = w->property(kControlProperty);
    if (value.isValid()) {
      // The widget goes with its control, so the object is there; it counts
      // once it is a window (registered, not yet destroyed).
      auto* object = static_cast<WindowObject*>(value.value<void*>());
      return object != nullptr && window_internal::FromHandle(object->handle) == object ? object->AsControl() : nullptr;
    }
    if (w->isWindow()) {
      break;
    }
  }
  return nullptr;
}

}  // namespace dialog_internal
