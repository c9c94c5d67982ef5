// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget that shows a framebuffer window and turns Qt's input into
// window messages. It never calls a window procedure: everything it learns is
// posted, so the program sees input in order through its message loop.
//
// Thread: UI thread only.
#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

struct FramebufferWindow;

class FramebufferWidget : public QWidget {
 public:
  explicit FramebufferWidget(FramebufferWindow* window);

  void BeginDrag();
  void ForgetWindow() { window_ = nullptr; }
  // The window shown, or nullptr once it is gone.
  FramebufferWindow* Window() const { return window_; }
  // Widget coordinates of a client rectangle.
  QRect WidgetRect(const QRect& client) const;
  // The scale of the art for the screen the widget is on: its device pixel
  // ratio, a fractional one rounded up (the larger art is then shown scaled
  // down), at most 3.
  int ArtScale() const;
  // Set while the program itself closes the widget, so the close is not
  // taken for a user's request.
  void SetClosingByProgram() { closingByProgram_ = true; }

 protected:
  bool event(QEvent* event) override;
  // Tab moves the focus among the window's parts, never to another widget.
  bool focusNextPrevChild(bool) override { return false; }
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Press(QMouseEvent* event, bool doubleClick);
  void PaintFocusOutline(QPainter& painter);
  const QImage& ShownSmaller(qreal ratio);
  void RightButton(QMouseEvent* event, unsigned message);
  QPoint ClientPoint(const QPoint& widgetPoint) const;

  FramebufferWindow* window_;
  bool manualDrag_ = false;
  QPoint dragOffset_;
  bool closingByProgram_ = false;
  // The widget at a fractional scale, made from the framebuffer of that key.
  QImage shown_;
  qint64 shownKey_ = 0;
  qreal shownRatio_ = 0;
};
