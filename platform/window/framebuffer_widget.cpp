// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/framebuffer_widget.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "platform/window/drop_files.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"

namespace {

constexpr WParam kMouseLeft = 0x0001;   // the left button is down
constexpr WParam kMouseRight = 0x0002;  // the right button is down
constexpr LParam kAltDown = kKeyAltDown;

LParam ModifierBits(const QKeyEvent* event) {
  LParam bits = event->isAutoRepeat() ? kKeyRepeat : 0;
  // Shift+Tab comes as a key of its own.
  if (event->modifiers().testFlag(Qt::ShiftModifier) || event->key() == Qt::Key_Backtab) {
    bits |= kKeyShiftDown;
  }
  if (event->modifiers().testFlag(Qt::ControlModifier)) {
    bits |= kKeyControlDown;
  }
  return bits;
}

unsigned VirtualKeyOf(const QKeyEvent* event) {
  const int key = event->key();
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return static_cast<unsigned>(key);
  }
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    default:
      return 0;
  }
}

// Searches from the last child back, so the later of two overlapping children wins. The right and
// bottom edges are outside: left 5 and right 15 take x from 5 to 14. Disabled children are
// returned too, and Press decides about them.
WindowObject* ChildAt(FramebufferWindow* window, const QPoint& client) {
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
    WindowObject* child = *it;
    if (child->visible && child->Widget() == nullptr && client.x() >= child->rect.left &&
        client.x() < child->rect.right && client.y() >= child->rect.top && client.y() < child->rect.bottom) {
      return child;
    }
  }
  return nullptr;
}

LParam PointParam(const QPoint& p) { return MakeLParam(static_cast<unsigned>(p.x()), static_cast<unsigned>(p.y())); }

// The local files a drag carries; empty when it carries none (web links,
// text), which the window then refuses.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) {
    return paths;
  }
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) {
      // Held in a variable so that its bytes stay alive while the string copies them.
      const QByteArray path = url.toLocalFile().toUtf8();
      paths.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    }
  }
  return paths;
}

// Asked again at every stage of a drag, since a modal dialog may come up between entry and drop.
bool TakesDrops() { return window_internal::ModalDepth() == 0; }

}  // namespace

FramebufferWidget::FramebufferWidget(FramebufferWindow* window) : QWidget(nullptr), window_(window) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // With this and the next attribute Qt does not clear the background, so paintEvent has to cover
  // the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive just while a mouse button is held.
  setMouseTracking(false);
}

// With a border of 2 the widget point (12, 7) is the client point (10, 5). Points on the left or
// top border come out negative.
QPoint FramebufferWidget::ClientPoint(const QPoint& widgetPoint) const {
  const int border = window_ != nullptr ? window_->border : 0;
  return widgetPoint - QPoint(border, border);
}

QRect FramebufferWidget::WidgetRect(const QRect& client) const {
  const int border = window_ != nullptr ? window_->border : 0;
  return client.translated(border, border);
}

int FramebufferWidget::ArtScale() const {
  return std::clamp(static_cast<int>(std::ceil(devicePixelRatioF() - 0.01)), 1, 3);
}

bool FramebufferWidget::event(QEvent* event) {
  // On another screen (or with the screen's scale changed) the window draws
  // itself again with the art for that screen.
  if (event->type() == QEvent::ScreenChangeInternal && window_ != nullptr) {
    window_->UseScale(ArtScale());
  }
  if (event->type() == QEvent::ToolTip && window_ != nullptr) {
    auto* help = static_cast<QHelpEvent*>(event);
    const WindowPart* part = window_internal::PartAt(window_, ClientPoint(help->pos()));
    if (part == nullptr || part->name.empty()) {
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    const Rect& r = part->rect;
    QToolTip::showText(help->globalPos(), QString::fromStdString(window_internal::PartTip(*part)), this,
                       WidgetRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)));
    return true;
  }
  return QWidget::event(event);
}

void FramebufferWidget::paintEvent(QPaintEvent*) {
  if (window_ == nullptr) {
    return;
  }
  if (window_->scale != ArtScale()) {
    window_->UseScale(ArtScale());
  }
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  if (ratio == window_->scale) {
    // The framebuffer holds the screen's own pixels: shown one for one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int b = window_->border;
    if (b > 0) {
      painter.fillRect(rect(), QColor(0, 0, 0));
    }
    painter.drawImage(QRect(b, b, window_->ClientWidth(), window_->ClientHeight()), window_->framebuffer);
  } else {
    // Already at the screen's pixels, so nothing is resampled again.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(rect()), ShownSmaller(ratio));
  }
  PaintFocusOutline(painter);
  window_->Painted();
}

// At a fractional scale the framebuffer holds the next larger art; the whole
// widget is made at the screen's pixels from it by averaging (a painter's
// bilinear scaling would skip source pixels and shimmer at 1.25). Made again
// only when the framebuffer has changed since: a few milliseconds for the rack.
const QImage& FramebufferWidget::ShownSmaller(qreal ratio) {
  const QSize device(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
  const qint64 key = window_->framebuffer.cacheKey();
  if (shown_.size() == device && shownKey_ == key && shownRatio_ == ratio) {
    return shown_;
  }
  // The client area at exactly its size; what the rounding leaves goes to
  // the border.
  const QSize inside(static_cast<int>(std::lround(window_->ClientWidth() * ratio)),
                     static_cast<int>(std::lround(window_->ClientHeight() * ratio)));
  const QPoint at((device.width() - inside.width()) / 2, (device.height() - inside.height()) / 2);
  shown_ = QImage(device, QImage::Format_RGB32);
  shown_.fill(Qt::black);
  if (!inside.isEmpty()) {
    QPainter painter(&shown_);
    painter.drawImage(at, window_->framebuffer.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  shownKey_ = key;
  shownRatio_ = ratio;
  return shown_;
}

// The keyboard focus, over the picture and never in it: a thin rounded line
// in the cyan of the rack's printing, on the edge of the key's well.
void FramebufferWidget::PaintFocusOutline(QPainter& painter) {
  const WindowPart* part =
      window_->parts.focus != 0 ? window_internal::FindPart(window_, window_->parts.focus) : nullptr;
  if (part == nullptr) {
    return;
  }
  const Rect& r = part->rect;
  const QRectF outline =
      QRectF(WidgetRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top))).adjusted(-1.5, -1.5, 1.5, 1.5);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 200, 212), 1.0));
  painter.drawRoundedRect(outline, 2.5, 2.5);
  painter.restore();
}

// The right button on a free spot of the window; a button under it takes only
// the left one, and the border is no client point.
void FramebufferWidget::RightButton(QMouseEvent* event, unsigned message) {
  if (window_internal::ModalDepth() > 0) {
    return;
  }
  const QPoint client = ClientPoint(event->position().toPoint());
  if (client.x() < 0 || client.y() < 0 || ChildAt(window_, client) != nullptr) {
    return;
  }
  PostMessage(window_internal::ToHandle(window_), message, message == WM_RBUTTONDOWN ? kMouseRight : 0,
              PointParam(client));
}

void FramebufferWidget::Press(QMouseEvent* event, bool doubleClick) {
  if (window_ == nullptr) {
    return;
  }
  if (event->button() == Qt::RightButton) {
    RightButton(event, WM_RBUTTONDOWN);
    return;
  }
  if (event->button() != Qt::LeftButton || window_internal::ModalDepth() > 0) {
    return;
  }
  const QPoint client = ClientPoint(event->position().toPoint());
  if (WindowObject* child = ChildAt(window_, client); child != nullptr && child->enabled) {
    window_->capture = child;
    const QPoint local = client - QPoint(child->rect.left, child->rect.top);
    PostMessage(window_internal::ToHandle(child), doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, kMouseLeft,
                PointParam(local));
    return;
  }
  if (client.x() < 0 || client.y() < 0) {
    return;  // on the border
  }
  const bool dbl = doubleClick && (window_->classStyle & CS_DBLCLKS) != 0;
  PostMessage(window_internal::ToHandle(window_), dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, kMouseLeft,
              PointParam(client));
}

void FramebufferWidget::mousePressEvent(QMouseEvent* event) { Press(event, false); }
void FramebufferWidget::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void FramebufferWidget::mouseMoveEvent(QMouseEvent* event) {
  if (window_ == nullptr) {
    return;
  }
  // While BeginDrag's fallback is active, moves shift the widget and are not posted.
  if (manualDrag_) {
    move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  const QPoint client = ClientPoint(event->position().toPoint());
  if (WindowObject* child = window_->capture; child != nullptr) {
    const QPoint local = client - QPoint(child->rect.left, child->rect.top);
    PostMessage(window_internal::ToHandle(child), WM_MOUSEMOVE, kMouseLeft, PointParam(local));
    return;
  }
  PostMessage(window_internal::ToHandle(window_), WM_MOUSEMOVE, (event->buttons() & Qt::LeftButton) ? kMouseLeft : 0,
              PointParam(client));
}

void FramebufferWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (window_ != nullptr && event->button() == Qt::RightButton && !manualDrag_) {
    RightButton(event, WM_RBUTTONUP);
    return;
  }
  if (window_ == nullptr || event->button() != Qt::LeftButton) {
    return;
  }
  if (manualDrag_) {
    manualDrag_ = false;
    return;
  }
  const QPoint client = ClientPoint(event->position().toPoint());
  if (WindowObject* child = window_->capture; child != nullptr) {
    window_->capture = nullptr;
    const QPoint local = client - QPoint(child->rect.left, child->rect.top);
    PostMessage(window_internal::ToHandle(child), WM_LBUTTONUP, 0, PointParam(local));
    return;
  }
  PostMessage(window_internal::ToHandle(window_), WM_LBUTTONUP, 0, PointParam(client));
}

void FramebufferWidget::keyPressEvent(QKeyEvent* event) {
  if (window_ == nullptr) {
    return;
  }
  const unsigned vk = VirtualKeyOf(event);
  if (vk == 0) {
    return;
  }
  // Pressing Alt itself counts as Alt being down, whatever the event's modifiers say. F10 is
  // posted as a system key too, but without the Alt bit unless Alt is held.
  const bool alt = event->modifiers().testFlag(Qt::AltModifier) || vk == VK_MENU;
  if (alt || vk == VK_F10) {
    PostMessage(window_internal::ToHandle(window_), WM_SYSKEYDOWN, vk, (alt ? kAltDown : 0) | ModifierBits(event));
  } else {
    PostMessage(window_internal::ToHandle(window_), WM_KEYDOWN, vk, ModifierBits(event));
  }
}

void FramebufferWidget::keyReleaseEvent(QKeyEvent* event) {
  if (window_ == nullptr) {
    return;
  }
  const unsigned vk = VirtualKeyOf(event);
  if (vk == 0) {
    return;
  }
  // A held key comes up once, when it is let go, not with every repeat.
  if (event->isAutoRepeat()) {
    return;
  }
  const bool alt = event->modifiers().testFlag(Qt::AltModifier) || vk == VK_MENU;
  PostMessage(window_internal::ToHandle(window_), (alt || vk == VK_F10) ? WM_SYSKEYUP : WM_KEYUP, vk,
              alt ? kAltDown : 0);
}

void FramebufferWidget::closeEvent(QCloseEvent* event) {
  // A close asked for by the window manager goes through the program's own
  // close path; the widget itself goes only when the window is destroyed.
  if (closingByProgram_ || window_ == nullptr) {
    event->accept();
    return;
  }
  event->ignore();
  PostMessage(window_internal::ToHandle(window_), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FramebufferWidget::moveEvent(QMoveEvent*) {
  if (window_ != nullptr) {
    const QRect frame = frameGeometry();
    // Right and bottom are one past the edge: a 320 by 240 widget at (100, 50) gives 100, 50, 420,
    // 290.
    window_->rect = Rect{frame.left(), frame.top(), frame.left() + width(), frame.top() + height()};
  }
}

void FramebufferWidget::changeEvent(QEvent* event) {
  if (window_ != nullptr && event->type() == QEvent::WindowStateChange) {
    window_->minimized = isMinimized();
  }
  QWidget::changeEvent(event);
}

void FramebufferWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (window_ != nullptr && TakesDrops() && !LocalFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  }
}

void FramebufferWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (window_ != nullptr && TakesDrops() && !LocalFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    // Refused explicitly, so that an acceptance on entry does not carry over once the drop can no
    // longer be taken.
    event->ignore();
  }
}

void FramebufferWidget::dropEvent(QDropEvent* event) {
  if (window_ == nullptr || !TakesDrops()) {
    return;
  }
  std::vector<std::string> paths = LocalFiles(event->mimeData());
  if (paths.empty()) {
    return;
  }
  event->acceptProposedAction();
  const QPoint client = ClientPoint(event->position().toPoint());
  DropHandle drop = CreateDrop(paths, Point{client.x(), client.y()});
  // A posted drop belongs to the receiver, who frees it. When posting fails nobody else has the
  // handle, so it is freed here.
  if (!PostMessage(window_internal::ToHandle(window_), WM_DROPFILES, reinterpret_cast<WParam>(drop), 0)) {
    DragFinish(drop);
  }
}

void FramebufferWidget::BeginDrag() {
  // With the button already up, no release would come to end a manual move, so none is started.
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    return;
  }
  // Where the window system can move the window it takes over the whole drag, and manualDrag_
  // stays as it was.
  if (QWindow* handle = windowHandle(); handle != nullptr && handle->startSystemMove()) {
    return;
  }
  // No window manager to move us: follow the pointer until the button is up.
  manualDrag_ = true;
  // The pointer's distance from the widget's corner, which mouseMoveEvent subtracts again: pointer
  // (150, 70) on a widget at (100, 50) gives (50, 20), and a pointer at (160, 75) then moves the
  // widget to (110, 55).
  dragOffset_ = QCursor::pos() - pos();
}
