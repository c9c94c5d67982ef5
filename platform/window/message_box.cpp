// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes on QMessageBox, or answered by the installed UiDriver.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <vector>

#include "platform/window/close_signals.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"

namespace {

// Asks the user a question in a modal box and returns the identifier of the button that answered.
// The flags word is split into three fields: the button set looked up in a table, the icon, and
// the default button. MessageBox hands the call to the driver if there is one; otherwise
// ShowQtMessageBox builds a QMessageBox, remembers which identifier each button stands for, and
// looks up the clicked one after the modal loop ends.
struct ButtonSpec {
  int id;
  const char* text;
  QMessageBox::ButtonRole role;
};

struct ButtonSet {
  unsigned type;
  ButtonSpec buttons[3];
  int count;
  int escapeId;  // 0: Escape and the close box do nothing
};

static const ButtonSet kButtonSets[] = {
    {MB_OK, {{IDOK, "OK", QMessageBox::AcceptRole}}, 1, IDOK},
    {MB_OKCANCEL, {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}}, 2, IDCANCEL},
    {MB_ABORTRETRYIGNORE,
     {{IDABORT, "&Abort", QMessageBox::RejectRole},
      {IDRETRY, "&Retry", QMessageBox::AcceptRole},
      {IDIGNORE, "&Ignore", QMessageBox::ActionRole}},
     3,
     0},
    {MB_YESNOCANCEL,
     {{IDYES, "&Yes", QMessageBox::YesRole},
      {IDNO, "&No", QMessageBox::NoRole},
      {IDCANCEL, "Cancel", QMessageBox::RejectRole}},
     3,
     IDCANCEL},
    {MB_YESNO, {{IDYES, "&Yes", QMessageBox::YesRole}, {IDNO, "&No", QMessageBox::NoRole}}, 2, 0},
    {MB_RETRYCANCEL,
     {{IDRETRY, "&Retry", QMessageBox::AcceptRole}, {IDCANCEL, "Cancel", QMessageBox::RejectRole}},
     2,
     IDCANCEL},
};

// A type outside the table, such as 6, gets the lone OK button, so the caller can count on at
// least one button.
const ButtonSet& ButtonSetOf(unsigned flags) {
  for (const ButtonSet& set : kButtonSets) {
    if (set.type == (flags & MB_TYPEMASK)) {
      return set;
    }
  }
  return kButtonSets[0];
}

QMessageBox::Icon IconOf(unsigned flags) {
  // The icon is a number, not a set of bits: 0x30 contains both 0x10 and 0x20, so the whole masked
  // field is compared.
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// A box without a way to cancel takes neither Escape nor the close box, so
// only its buttons answer it.
class NoCancelFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      return true;
    }
    // Only a close from the window system is refused; one made by code is not spontaneous and goes
    // through.
    if (event->type() == QEvent::Close && event->spontaneous()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

int ShowQtMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
  window_internal::EnsureApplication();
  QWidget* parent = nullptr;
  if (WindowObject* object = window_internal::FromHandle(owner); object != nullptr && object->Widget() != nullptr) {
    parent = object->Widget()->window();
  }
  // Over a modal window (a dialog the box is about), the box stands on that
  // window, not on its owner below it, so it is stacked and activated above it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
    parent = modal;
  }
  QMessageBox box(parent);
  box.setWindowTitle(QString::fromUtf8(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromUtf8(text != nullptr ? text : ""));
  box.setIcon(IconOf(flags));
  box.setWindowModality(Qt::ApplicationModal);

  const ButtonSet& set = ButtonSetOf(flags);
  std::map<QAbstractButton*, int> ids;
  std::vector<QPushButton*> buttons;
  for (int i = 0; i < set.count; ++i) {
    QPushButton* button = box.addButton(QString::fromUtf8(set.buttons[i].text), set.buttons[i].role);
    ids[button] = set.buttons[i].id;
    buttons.push_back(button);
    if (set.buttons[i].id == set.escapeId) {
      box.setEscapeButton(button);
    }
  }
  const unsigned defaultIndex = (flags & MB_DEFMASK) >> 8;
  box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
  NoCancelFilter filter;
  if (set.escapeId == 0) {
    box.installEventFilter(&filter);
  }

  // The box takes the keyboard when it opens: left to the window manager, the
  // window under it could keep the focus, and Return would go nowhere.
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
    if (QPushButton* button = box.defaultButton(); button != nullptr) button->setFocus(Qt::ActiveWindowFocusReason);
  });
  window_internal::RunQtModal([&box] { return box.exec(); });
  const auto chosen = ids.find(box.clickedButton());
  if (chosen != ids.end()) {
    return chosen->second;
  }
  return set.escapeId != 0 ? set.escapeId : 0;
}

}  // namespace

int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
  const char* shownCaption = caption != nullptr ? caption : kDefaultMessageBoxCaption;
  // Nobody is left to answer: the box is cancelled before it shows.
  if (SessionEnding()) {
    return ButtonSetOf(flags).escapeId;
  }
  if (UiDriver* driver = GetUiDriver(); driver != nullptr) {
    return driver->OnMessageBox(owner, text != nullptr ? text : "", shownCaption, flags);
  }
  return ShowQtMessageBox(owner, text, shownCaption, flags);
}
