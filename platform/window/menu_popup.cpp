// SPDX-License-Identifier: GPL-3.0-or-later
// Popup menus on QMenu, or answered by the installed UiDriver.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "platform/window/internal/menu_object.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/ui_driver.h"

namespace {

// Shows a popup menu and turns the choice into a command identifier, with 0 for no choice.
// TrackPopupMenu checks both handles, then asks the installed driver, or else copies the menu data
// into a temporary QMenu and runs it modally. Each command travels as its QAction's data and is
// read back from the chosen action.
void Fill(QMenu* qmenu, const MenuObject& menu) {
  for (const MenuItem& item : menu.items) {
    if (item.separator) {
      qmenu->addSeparator();
      continue;
    }
    const QString text = QString::fromUtf8(item.text.c_str());
    const bool enabled = (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
    if (item.popup != nullptr) {
      QMenu* sub = qmenu->addMenu(text);
      sub->setEnabled(enabled);
      Fill(sub, *item.popup);
      continue;
    }
    QAction* action = qmenu->addAction(text);
    action->setData(item.commandId);
    action->setEnabled(enabled);
    if ((item.state & MF_CHECKED) != 0) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
}

// The menu's top-left corner for the alignment flags around (x, y).
QPoint Corner(unsigned flags, int x, int y, const QSize& size) {
  // The left and top flags are 0, so they are simply the defaults. With x = 100 and a width of 80,
  // right alignment gives 20 and centring gives 60.
  int left = x;
  if ((flags & TPM_RIGHTALIGN) != 0) {
    left = x - size.width();
  } else if ((flags & TPM_CENTERALIGN) != 0) {
    left = x - size.width() / 2;
  }
  int top = y;
  if ((flags & TPM_BOTTOMALIGN) != 0) {
    top = y - size.height();
  } else if ((flags & TPM_VCENTERALIGN) != 0) {
    top = y - size.height() / 2;
  }
  return QPoint(left, top);
}

unsigned ShowQtMenu(MenuObject* popup, unsigned flags, int x, int y, WindowObject* owner) {
  QWidget* parent = owner->Widget() != nullptr ? owner->Widget()->window() : nullptr;
  QMenu menu(parent);
  Fill(&menu, *popup);
  // Needs the filled menu, because its size depends on the items.
  const QPoint corner = Corner(flags, x, y, menu.sizeHint());
  // Gives nullptr when the menu is dismissed, or when the session is ending and exec is not run.
  // The chosen action belongs to the menu, so its data is read before this function returns.
  QAction* chosen = window_internal::RunQtModal([&menu, corner] { return menu.exec(corner); });
  return chosen != nullptr ? chosen->data().toUInt() : 0u;
}

}  // namespace

int TrackPopupMenu(MenuHandle handle, unsigned flags, int x, int y, int, WindowHandle ownerHandle, const Rect*) {
  window_internal::EnsureApplication();
  MenuObject* popup = menu_internal::FromHandle(handle);
  WindowObject* owner = window_internal::FromHandle(ownerHandle);
  if (popup == nullptr || owner == nullptr) {
    return 0;
  }
  unsigned command = 0;
  if (UiDriver* driver = GetUiDriver(); driver != nullptr) {
    command = driver->OnPopupMenu(handle, x, y, ownerHandle);
    // A user can only choose what the menu offers.
    if (command != 0 && !menu_internal::IsEnabledCommand(popup, command)) {
      command = 0;
    }
  } else {
    command = ShowQtMenu(popup, flags, x, y, owner);
  }
  if ((flags & TPM_RETURNCMD) != 0) {
    return static_cast<int>(command);
  }
  if (command != 0 && (flags & TPM_NONOTIFY) == 0) {
    PostMessage(ownerHandle, WM_COMMAND, command, 0);
  }
  // Says that the handles were valid, not that something was chosen.
  return 1;
}
