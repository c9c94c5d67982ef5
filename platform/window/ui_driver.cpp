// SPDX-License-Identifier: GPL-3.0-or-later
// The installed UiDriver, and a user's actions on dialog controls.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/window/internal/dialog_object.h"
#include "platform/window/ui_driver.h"

namespace {

UiDriver* installedDriver = nullptr;

// A missing control and one that is disabled or hidden both come back as null, so the callers
// below need a single null test to refuse either.
dialog_internal::ControlObject* UsableControl(WindowHandle dialog, unsigned controlId) {
  dialog_internal::ControlObject* control = dialog_internal::ControlFromHandle(GetDlgItem(dialog, controlId));
  return control != nullptr && control->CanTakeUserInput() ? control : nullptr;
}

// Takes null so that the result of UsableControl can be passed straight in; a control whose
// ListActions() gives null ends the same way, and the caller returns false.
dialog_internal::ListUserActions* ListActionsOf(dialog_internal::ControlObject* control) {
  return control != nullptr ? control->ListActions() : nullptr;
}

dialog_internal::ComboUserActions* ComboActionsOf(dialog_internal::ControlObject* control) {
  return control != nullptr ? control->ComboActions() : nullptr;
}

// Shift matters only for Tab, because Qt reports Shift+Tab as a key of its own, Key_Backtab. A key
// outside this table gives 0, which PressDlgKey refuses.
int QtKeyOf(unsigned virtualKey, bool shift) {
  switch (virtualKey) {
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_TAB:
      return shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    default:
      return 0;
  }
}

}  // namespace

// Handing back the previous driver lets a caller install its own for a while and then restore the
// earlier one.
UiDriver* SetUiDriver(UiDriver* driver) {
  UiDriver* previous = installedDriver;
  installedDriver = driver;
  return previous;
}

UiDriver* GetUiDriver() { return installedDriver; }

bool ClickDlgButton(WindowHandle dialog, unsigned controlId) {
  dialog_internal::ControlObject* control = UsableControl(dialog, controlId);
  return control != nullptr && control->Click();
}

bool ClickDlgListItem(WindowHandle dialog, unsigned controlId, int index) {
  auto* list = ListActionsOf(UsableControl(dialog, controlId));
  return list != nullptr && list->ClickRow(index);
}

bool DoubleClickDlgListItem(WindowHandle dialog, unsigned controlId, int index) {
  auto* list = ListActionsOf(UsableControl(dialog, controlId));
  return list != nullptr && list->DoubleClickRow(index);
}

bool ChooseDlgComboItem(WindowHandle dialog, unsigned controlId, int index) {
  auto* combo = ComboActionsOf(UsableControl(dialog, controlId));
  return combo != nullptr && combo->ChooseRow(index);
}

bool TypeDlgItemText(WindowHandle dialog, unsigned controlId, const char* text) {
  dialog_internal::ControlObject* control = UsableControl(dialog, controlId);
  // The low two bits are compared as a whole because CBS_DROPDOWNLIST (3) contains the bit of
  // CBS_DROPDOWN (2). A sorted editable combo, 0x102, masks to 2 and passes; a sorted list-only
  // one, 0x103, masks to 3 and does not.
  const bool editableCombo =
      control != nullptr && control->kind == DialogItemKind::ComboBox && (control->itemStyle & 0x3u) == CBS_DROPDOWN;
  if (control == nullptr || (control->kind != DialogItemKind::Edit && !editableCombo)) {
    return false;
  }
  control->widget->setFocus(Qt::MouseFocusReason);
  return SetWindowText(window_internal::ToHandle(control), text);
}

bool PressDlgKey(WindowHandle dialog, unsigned virtualKey, bool shift) {
  dialog_internal::DialogObject* object = dialog_internal::DialogFromHandle(dialog);
  const int key = QtKeyOf(virtualKey, shift);
  if (object == nullptr || object->widget == nullptr || key == 0) {
    return false;
  }
  // The key goes where Qt would send it: the focused control, then up to the dialog.
  QWidget* target = object->widget;
  // Application focus counts only inside this dialog; otherwise the key would land in another
  // window.
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == object->widget) {
    target = focus;
  } else if (QWidget* last = object->widget->focusWidget(); last != nullptr) {
    // Qt remembers a window's focus child even while the window is inactive, so the key still
    // finds its control then.
    target = last;
  }
  const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
  // Qt's edit fields insert the event's text, not its key code, so Space has to carry its
  // character.
  const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  // Qt's buttons click when Space is released, so the press alone would not trigger them.
  QApplication::sendEvent(target, &release);
  return true;
}

bool CloseDlg(WindowHandle dialog) {
  // The message is only posted, so the dialog is still open when this returns.
  return dialog_internal::DialogFromHandle(dialog) != nullptr && PostMessage(dialog, WM_CLOSE, 0, 0);
}
