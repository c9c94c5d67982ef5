// SPDX-License-Identifier: GPL-3.0-or-later
// The top-level widget of a dialog: it takes the keys its controls leave
// (Enter, Escape, Tab), turns the close box into WM_CLOSE for the dialog
// procedure, and keeps the dialog's window rectangle current.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "platform/window/internal/dialog_object.h"

namespace dialog_internal {

namespace {

Qt::WindowFlags FlagsFor(bool hasCaption) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (hasCaption) {
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  return flags;
}

class DialogWidget : public QWidget {
 public:
  DialogWidget(DialogObject* dialog, QWidget* ownerWindow, bool hasCaption)
      : QWidget(ownerWindow, FlagsFor(hasCaption)), dialog_(dialog), framed_(!hasCaption) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (HandleDialogKey(dialog_, event->key(), (event->modifiers() & Qt::ShiftModifier) != 0)) {
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  // Qt asks the window to move the focus on Tab (and for arrows on buttons);
  // the template's tab order decides.
  bool focusNextPrevChild(bool next) override {
    HandleDialogKey(dialog_, next ? Qt::Key_Tab : Qt::Key_Backtab, !next);
    return true;
  }

  // The close box and Alt+F4 ask; the procedure decides (EndDialog).
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    PostMessage(window_internal::ToHandle(dialog_), WM_CLOSE, 0, 0);
  }

  void moveEvent(QMoveEvent* event) override {
    KeepRect();
    QWidget::moveEvent(event);
  }

  void resizeEvent(QResizeEvent* event) override {
    KeepRect();
    QWidget::resizeEvent(event);
  }

  // A dialog without a caption still shows where it ends.
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (framed_) {
      QPainter painter(this);
      painter.setPen(palette().color(QPalette::Shadow));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }

 private:
  void KeepRect() {
    const QRect frame = frameGeometry();
    dialog_->rect = Rect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
  }

  DialogObject* dialog_;
  bool framed_;
};

}  // namespace

QWidget* MakeDialogWidget(DialogObject* dialog, QWidget* ownerWindow, bool hasCaption) {
  return new DialogWidget(dialog, ownerWindow, hasCaption);
}

}  // namespace dialog_internal
