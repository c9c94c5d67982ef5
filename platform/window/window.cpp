// SPDX-License-Identifier: GPL-3.0-or-later
// Window classes, creation and destruction, geometry, text, focus, and the
// default treatment of messages.
//
// Index: classes · creation · destruction · showing · geometry · relations ·
// text and focus · default procedure · framebuffer windows.
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/window/framebuffer_widget.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/paint_state.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/window.h"

using window_internal::FromHandle;

// ---- classes -----------------------------------------------------------------

namespace {

// A registered class together with its own copies of the name and icon name, so that the caller's
// strings need not outlive the registration.
struct RegisteredClass {
  WindowClass windowClass;
  std::string name;
  std::string iconName;
};

// The table is built on the first call, so a class can be registered even while other static
// objects are still being constructed.
std::map<std::string, RegisteredClass>& Classes() {
  static std::map<std::string, RegisteredClass> classes;
  return classes;
}

// Atoms are handed out upward from here and are not reused when a class is unregistered.
unsigned nextAtom = 0xC000;

// A handle, so a window destroyed without the focus moving away is never named again.
WindowHandle focusWindow = nullptr;

// X gives all of a program's windows one class (WM_CLASS), which Qt takes from
// the application's name when it makes the first native window. The
// program's own top-level windows are of its registered class, so that class
// is the name the desktop sees, as the window class is on the original system.
void NameApplicationAfter(const std::string& className) {
  // Only the first framebuffer window names the application; later calls change nothing, whatever
  // class they bring.
  static bool named = false;
  if (!named) {
    QGuiApplication::setApplicationName(QString::fromStdString(className));
    named = true;
  }
}

// Exactly these three spellings count as the built-in class; another mix of cases is treated as an
// ordinary class name. RegisterClass refuses them, so a program cannot replace the built-in
// buttons.
bool IsButtonClass(const char* name) {
  return name != nullptr &&
         (std::strcmp(name, "BUTTON") == 0 || std::strcmp(name, "Button") == 0 || std::strcmp(name, "button") == 0);
}

}  // namespace

unsigned RegisterClass(const WindowClass& windowClass) {
  if (windowClass.procedure == nullptr || windowClass.className == nullptr || windowClass.className[0] == '\0' ||
      IsButtonClass(windowClass.className) || Classes().count(windowClass.className) != 0) {
    return 0;
  }
  // The strings are copied before the pointers are cleared below. Whoever needs the name or the
  // icon must take it from this entry, since the stored windowClass no longer has either.
  RegisteredClass entry{windowClass, windowClass.className, windowClass.iconName ? windowClass.iconName : ""};
  entry.windowClass.className = nullptr;
  entry.windowClass.iconName = nullptr;
  Classes().emplace(entry.name, entry);
  return nextAtom++;
}

bool UnregisterClass(const char* className) {
  // Null is replaced because the map's string key cannot be built from a null pointer.
  auto it = Classes().find(className ? className : "");
  if (it == Classes().end()) {
    return false;
  }
  // Looking at top-level windows is enough: CreateWindowEx refuses WS_CHILD for registered
  // classes, and buttons belong to the built-in class.
  for (WindowObject* w : window_internal::TopLevelWindows()) {
    if (w->className == it->first) {
      return false;
    }
  }
  Classes().erase(it);
  return true;
}

// The pointer leads into a map node, so it stays valid while other classes come and go, until this
// class itself is unregistered.
const WindowClass* window_internal::FindRegisteredClass(const char* name) {
  auto it = Classes().find(name ? name : "");
  return it == Classes().end() ? nullptr : &it->second.windowClass;
}

// ---- creation -------------------------------------------------------------------

bool window_internal::FinishCreate(WindowObject* window, const CreateParams& params) {
  // Registration and the link to the parent come before WM_CREATE, so that the handler can already
  // use the handle and find the window among its parent's children.
  RegisterWindow(window);
  if (window->parent != nullptr) {
    window->parent->children.push_back(window);
  }
  // The procedure receives a pointer it could write through, so it gets a copy. The copy, like the
  // title and class name it points to, is good only while WM_CREATE runs.
  CreateParams copy = params;
  if (SendMessage(window_internal::ToHandle(window), WM_CREATE, 0, reinterpret_cast<LParam>(&copy)) == -1) {
    // DestroyWindow also takes the window out of the parent's list and deletes it, so the caller
    // must not touch the object after a false return.
    DestroyWindow(window_internal::ToHandle(window));
    return false;
  }
  return true;
}

WindowHandle CreateWindowEx(unsigned exStyle, const char* className, const char* title, unsigned style, int x, int y,
                            int width, int height, WindowHandle parentHandle, unsigned controlId, void* createParam) {
  window_internal::EnsureApplication();
  WindowObject* parent = parentHandle ? FromHandle(parentHandle) : nullptr;
  // A parent handle that no longer names a window fails the call; it is not treated as a request
  // for a top-level window.
  if (parentHandle != nullptr && parent == nullptr) {
    return nullptr;
  }
  const CreateParams params{createParam, parentHandle, x, y, width, height, style, title, className};

  // The low four bits of the style hold the button kind and must equal BS_OWNERDRAW, 0xB; other
  // kinds are refused, as is a parent without a framebuffer to draw into.
  if (IsButtonClass(className)) {
    // Owner-drawn buttons live inside a framebuffer window.
    if ((style & WS_CHILD) == 0 || parent == nullptr || window_internal::FramebufferOf(parent) == nullptr ||
        (style & 0xFu) != BS_OWNERDRAW) {
      return nullptr;
    }
    auto* button = new ButtonWindow();
    button->className = "BUTTON";
    button->procedure = window_internal::ButtonProcedure;
    button->style = style;
    button->exStyle = exStyle;
    button->controlId = controlId;
    button->parent = parent;
    button->text = title ? title : "";
    // The rectangle is in the parent's client coordinates with exclusive right and bottom edges: x
    // 10 and width 30 give left 10, right 40.
    button->rect = Rect{x, y, x + width, y + height};
    button->visible = (style & WS_VISIBLE) != 0;
    button->enabled = (style & WS_DISABLED) == 0;
    if (!window_internal::FinishCreate(button, params)) {
      return nullptr;
    }
    // Visibility was set directly from the style, without ShowWindow, so the first paint has to be
    // requested here.
    if (button->visible) {
      window_internal::RequestPaint(button);
    }
    return window_internal::ToHandle(button);
  }

  const WindowClass* registered = window_internal::FindRegisteredClass(className);
  if (registered == nullptr || (style & WS_CHILD) != 0) {
    return nullptr;
  }
  // This must come before the widget below is made, because Qt reads the application name when it
  // makes the first native window.
  NameApplicationAfter(className);
  auto* window = new FramebufferWindow();
  window->className = className;
  window->procedure = registered->procedure;
  window->classStyle = registered->style;
  window->style = style;
  window->exStyle = exStyle;
  window->text = title ? title : "";
  window->border = (style & WS_BORDER) != 0 ? 1 : 0;
  // The border is taken off both sides: width 200 with WS_BORDER leaves 198. The framebuffer holds
  // that many units times the scale, so 396 pixels at scale 2, and at least one unit each way, as
  // an empty image could not be drawn into.
  const int clientW = std::max(0, width - 2 * window->border);
  const int clientH = std::max(0, height - 2 * window->border);
  window->rect = Rect{x, y, x + width, y + height};
  window->widget = new FramebufferWidget(window);
  // The art's scale for the screen the window opens on.
  window->scale = window->widget->ArtScale();
  window->framebuffer =
      QImage(std::max(1, clientW) * window->scale, std::max(1, clientH) * window->scale, QImage::Format_RGB32);
  window->framebuffer.fill(Qt::black);
  window->widget->setWindowTitle(QString::fromUtf8(window->text.c_str()));
  const std::string& iconName = Classes().at(className).iconName;
  if (!iconName.empty()) {
    // The icon name is looked up among the compiled-in bitmaps; if no image loads, the window
    // simply keeps the default icon.
    QImage icon(QString(":/bitmaps/%1.png").arg(QString::fromUtf8(iconName.c_str())));
    if (!icon.isNull()) {
      window->widget->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
  }
  // The widget takes the outer size, border included and without the art's scale. Fixing it keeps
  // the user from resizing the window.
  window->widget->setFixedSize(width, height);
  window->widget->move(x, y);
  if (!window_internal::FinishCreate(window, params)) {
    return nullptr;
  }
  // Showing waits until WM_CREATE has succeeded, so a window that refuses creation never appears.
  if ((style & WS_VISIBLE) != 0) {
    ShowWindow(window_internal::ToHandle(window), SW_SHOW);
  }
  return window_internal::ToHandle(window);
}

// ---- destruction -------------------------------------------------------------------

bool DestroyWindow(WindowHandle handle) {
  // A second call for the same window, for example from its own WM_DESTROY handler, is refused by
  // the destroying flag, so the teardown below runs once.
  WindowObject* window = FromHandle(handle);
  if (window == nullptr || window->destroying) {
    return false;
  }
  window->destroying = true;
  if (focusWindow == handle) {
    focusWindow = nullptr;
  }
  // A top-level window leaves the screen before its procedure starts to tear down what it draws.
  if (QWidget* widget = window->Widget(); widget != nullptr && window->parent == nullptr) {
    widget->hide();
  }
  // The handle still resolves here and the children still exist, so the handler can read their
  // state and its own user data.
  SendMessage(window_internal::ToHandle(window), WM_DESTROY, 0, 0);
  // Children go after their parent has been told, newest first.
  while (!window->children.empty()) {
    WindowObject* child = window->children.back();
    // A child that is destroyed takes itself off this list. A refusal means its destruction is
    // already under way further up the call stack; dropping the entry here keeps the loop from
    // running forever.
    if (!DestroyWindow(window_internal::ToHandle(child))) {
      window->children.pop_back();
    }
  }
  // Timers and paint requests are dropped after the children are gone, because a visible button
  // asks its parent to repaint as it goes. Dropped earlier, such a request would be left pointing
  // at a deleted window.
  window_internal::ForgetTimers(window);
  window_internal::ForgetPaintRequest(window);
  if (WindowObject* parent = window->parent; parent != nullptr) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    // A button that held the mouse capture must give it up, or the framebuffer window would keep a
    // pointer to a deleted object.
    if (auto* fb = window_internal::FramebufferOf(parent); fb != nullptr && fb->capture == window) {
      fb->capture = nullptr;
    }
    // A button has no surface of its own, so the parent has to draw over the place it leaves.
    if (window->visible && window->Widget() == nullptr) {
      InvalidateRect(window_internal::ToHandle(parent), nullptr, true);
    }
  }
  // The widget is released while the object is still registered and whole; the handle becomes
  // invalid only in the next step, just before the memory goes.
  window->OnDestroy();
  window_internal::UnregisterWindow(window);
  delete window;
  return true;
}

bool IsWindow(WindowHandle handle) { return FromHandle(handle) != nullptr; }

// ---- showing ---------------------------------------------------------------------------

bool ShowWindow(WindowHandle handle, int command) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  // The result is the earlier visibility, not success; false can also mean that the handle is
  // invalid.
  const bool wasVisible = window->visible;
  QWidget* widget = window->Widget();
  switch (command) {
    case SW_HIDE:
      window->visible = false;
      if (widget != nullptr) {
        widget->hide();
      }
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      // A minimized window still counts as visible, so IsWindowVisible says true for it and
      // IsIconic tells the two states apart.
      window->visible = true;
      window->SetMinimized(true);
      if (widget != nullptr) {
        widget->showMinimized();
      }
      break;
    case SW_RESTORE:
      window->visible = true;
      window->SetMinimized(false);
      if (widget != nullptr) {
        widget->showNormal();
      }
      break;
    // SW_SHOW and SW_SHOWNORMAL both end here. A window that is minimized stays so; only
    // SW_RESTORE brings it back.
    default:
      window->visible = true;
      if (widget != nullptr) {
        if (window->Minimized()) {
          widget->showMinimized();
        } else {
          widget->show();
        }
      }
      break;
  }
  // Painting is requested only on the change from hidden to visible. A hidden button instead has
  // its parent repaint the area it covered.
  if (window->visible && !wasVisible) {
    window->PaintShown();
  } else if (!window->visible && wasVisible && widget == nullptr && window->parent != nullptr) {
    window->parent->Invalidate();
  }
  return wasVisible;
}

bool IsWindowVisible(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  return window != nullptr && window->visible;
}

bool IsIconic(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  return window != nullptr && window->Minimized();
}

bool UpdateWindow(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  // Run the pending paints of this window (and its buttons) now.
  Message message;
  // The bound ends the loop even if a WM_PAINT handler keeps invalidating its window, which would
  // otherwise refill the queue without end.
  for (int guard = 0; guard < 256; ++guard) {
    WindowObject* next = window_internal::TakePaintRequest();
    if (next == nullptr) {
      break;
    }
    message = Message{window_internal::ToHandle(next), WM_PAINT, 0, 0};
    DispatchMessage(&message);
  }
  return true;
}

// ---- geometry -----------------------------------------------------------------------------

bool SetWindowPos(WindowHandle handle, WindowHandle, int x, int y, int width, int height, unsigned flags) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  // The flags say what to leave alone, while Place takes what to change, hence the inversion.
  window->Place(x, y, width, height, (flags & SWP_NOMOVE) == 0, (flags & SWP_NOSIZE) == 0);
  return true;
}

bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

bool GetWindowRect(WindowHandle handle, Rect* rect) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr || rect == nullptr) {
    return false;
  }
  if (window->parent == nullptr) {
    if (QWidget* widget = window->Widget(); widget != nullptr) {
      // QRect's right and bottom name the last pixel inside, while Rect's edges are exclusive:
      // left 100 and width 50 give right() 149, stored as 150.
      const QRect frame = widget->frameGeometry();
      *rect = Rect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
      return true;
    }
    *rect = window->rect;
    return true;
  }
  // A child's own client origin is mapped to the screen and its client size added, so no frame is
  // counted for it.
  Point origin{0, 0};
  ClientToScreen(handle, &origin);
  Rect client{};
  GetClientRect(handle, &client);
  *rect = Rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  return true;
}

bool GetClientRect(WindowHandle handle, Rect* rect) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr || rect == nullptr) {
    return false;
  }
  *rect = window->ClientRect();
  return true;
}

bool ClientToScreen(WindowHandle handle, Point* point) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr || point == nullptr) {
    return false;
  }
  const Point origin = window->ClientOrigin();
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

bool ScreenToClient(WindowHandle handle, Point* point) {
  if (point == nullptr) {
    return false;
  }
  // Mapping (0, 0) to the screen gives the client origin, which is then subtracted. With the
  // origin at (300, 200), screen point (310, 225) becomes (10, 25). The point is left unchanged on
  // failure.
  Point origin{0, 0};
  if (!ClientToScreen(handle, &origin)) {
    return false;
  }
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

bool InvalidateRect(WindowHandle handle, const Rect*, bool) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  window->Invalidate();
  return true;
}

// ---- relations ------------------------------------------------------------------------------

WindowHandle GetParent(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  return window != nullptr ? window_internal::ToHandle(window->parent) : nullptr;
}

WindowHandle GetDlgItem(WindowHandle handle, unsigned controlId) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return nullptr;
  }
  // Only direct children are searched, and the one created first wins if two share an identifier.
  for (WindowObject* child : window->children) {
    if (child->controlId == controlId) {
      return window_internal::ToHandle(child);
    }
  }
  return nullptr;
}

// 0 is returned for an invalid handle too, so it does not prove that the window exists.
unsigned GetDlgCtrlID(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  return window != nullptr ? window->controlId : 0;
}

WindowHandle FindWindow(const char* className, const char* title) {
  for (WindowObject* w : window_internal::TopLevelWindows()) {
    // Windows in the middle of destruction are skipped, so a caller is not handed a handle that is
    // about to become invalid.
    if (w->destroying) {
      continue;
    }
    if ((className == nullptr || w->className == className) && (title == nullptr || w->text == title)) {
      return window_internal::ToHandle(w);
    }
  }
  return nullptr;
}

// ---- text and focus ---------------------------------------------------------------------------

WindowHandle SetFocus(WindowHandle handle) {
  // The stored handle is checked again because its window may be gone; a stale one is reported as
  // no focus.
  const WindowHandle previous = FromHandle(focusWindow) != nullptr ? focusWindow : nullptr;
  WindowObject* window = FromHandle(handle);
  // An invalid handle, null included, leaves the focus where it is and returns the present holder.
  if (window == nullptr) {
    return previous;
  }
  // A button without a widget gets the focus only in this record; Qt's own focus does not move.
  focusWindow = handle;
  if (QWidget* widget = window->Widget(); widget != nullptr) {
    if (window->parent == nullptr) {
      widget->raise();
      widget->activateWindow();
    }
    widget->setFocus(Qt::OtherFocusReason);
  }
  return previous;
}

WindowHandle GetFocus() { return FromHandle(focusWindow) != nullptr ? focusWindow : nullptr; }

bool SetForegroundWindow(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  if (QWidget* widget = window->Widget(); widget != nullptr) {
    // Raising alone would leave a minimized window in the task bar, so it is restored first.
    if (widget->isMinimized()) {
      widget->showNormal();
    }
    widget->raise();
    widget->activateWindow();
  }
  return true;
}

bool SetWindowText(WindowHandle handle, const char* text) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  window->text = text ? text : "";
  window->TextChanged();
  return true;
}

int GetWindowText(WindowHandle handle, char* buffer, int size) {
  WindowObject* window = FromHandle(handle);
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  if (window == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // One byte is kept for the terminator: size 5 and the text "abcdef" give n = 4. The return value
  // does not count that terminator.
  int n = std::min<int>(size - 1, static_cast<int>(window->text.size()));
  // A cut never splits a UTF-8 character: continuation bytes go with their lead.
  if (n < static_cast<int>(window->text.size())) {
    // The test looks at the first byte left out. For bytes 61 C3 A9 and size 3, n starts at 2;
    // byte 2 is the continuation A9, so n drops to 1; byte 1 is the lead C3, so only 61 is copied.
    while (n > 0 && (static_cast<unsigned char>(window->text[static_cast<std::size_t>(n)]) & 0xC0u) == 0x80u) {
      --n;
    }
  }
  std::memcpy(buffer, window->text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

int GetWindowTextLength(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  return window != nullptr ? static_cast<int>(window->text.size()) : 0;
}

bool EnableWindow(WindowHandle handle, bool enable) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return false;
  }
  // As with ShowWindow, the result is the former state: true when the window was disabled before.
  // An invalid handle gives false.
  const bool wasDisabled = !window->enabled;
  window->enabled = enable;
  if (QWidget* widget = window->Widget(); widget != nullptr) {
    widget->setEnabled(enable);
  }
  return wasDisabled;
}

void SetWindowUserData(WindowHandle handle, void* data) {
  if (WindowObject* window = FromHandle(handle); window != nullptr) {
    window->userData = data;
  }
}

void* GetWindowUserData(WindowHandle handle) {
  WindowObject* window = FromHandle(handle);
  return window != nullptr ? window->userData : nullptr;
}

// ---- default procedure -------------------------------------------------------------------------

LResult DefWindowProc(WindowHandle handle, unsigned message, WParam wParam, LParam lParam) {
  WindowObject* window = FromHandle(handle);
  if (window == nullptr) {
    return 0;
  }
  // The keys and requests that work the parts of a framebuffer window.
  if (FramebufferWindow* fb = window_internal::FramebufferOf(window);
      fb == window && window_internal::PartsDefaultProcedure(fb, message, wParam, lParam)) {
    return 0;
  }
  switch (message) {
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) {
        if (auto* fb = window_internal::FramebufferOf(window); fb != nullptr) {
          fb->StartDrag();
        }
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 is kKeyAltDown. The close goes to the topmost window, so Alt+F4 works while a
      // button has the focus.
      if (wParam == VK_F4 && (lParam & (LParam{1} << 29)) != 0) {
        WindowObject* top = window;
        while (top->parent != nullptr) {
          top = top->parent;
        }
        SendMessage(window_internal::ToHandle(top), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are ignored, so 0xF063 is still SC_CLOSE.
      if ((wParam & 0xFFF0u) == SC_CLOSE) {
        // Closing passes through WM_CLOSE and does not destroy at once, which lets the window's
        // procedure handle that message and keep the window open.
        SendMessage(handle, WM_CLOSE, 0, 0);
      } else if ((wParam & 0xFFF0u) == SC_MINIMIZE) {
        ShowWindow(handle, SW_MINIMIZE);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_PAINT:
      return 0;
    default:
      return 0;
  }
}

// ---- framebuffer windows ---------------------------------------------------------------------------

QWidget* FramebufferWindow::Widget() { return widget; }

// Parts are released before the widget. The widget is unlinked from this object before it is
// closed, and deleteLater leaves its deletion to the event loop, since one of its own event
// handlers may be on the call stack.
void FramebufferWindow::OnDestroy() {
  window_internal::ForgetPartObjects(this);
  parts = PartsState{};
  if (widget != nullptr) {
    widget->ForgetWindow();
    widget->SetClosingByProgram();
    widget->close();
    widget->deleteLater();
    widget = nullptr;
  }
}

// The size is in unscaled client units. The overlap is kept at the top left and the rest is black:
// from 100 by 50 to 120 by 40 at scale 2, 80 rows of 200 pixels are copied into a 240 by 80 image.
void FramebufferWindow::ResizeClient(int width, int height) {
  QImage resized(width * scale, height * scale, QImage::Format_RGB32);
  resized.fill(Qt::black);
  for (int y = 0; y < std::min(resized.height(), framebuffer.height()); ++y) {
    // Rows are copied one by one because the two images differ in row length; a Format_RGB32 pixel
    // takes 4 bytes.
    std::memcpy(resized.scanLine(y), framebuffer.constScanLine(y),
                static_cast<std::size_t>(std::min(resized.width(), framebuffer.width())) * 4);
  }
  framebuffer = resized;
  if (widget != nullptr) {
    widget->update();
  }
}

void FramebufferWindow::UseScale(int newScale) {
  if (newScale == scale || newScale < 1) {
    return;
  }
  // The client size is read before the scale and the image are replaced, so the window keeps its
  // size in units and only the number of pixels per unit changes.
  const int width = ClientWidth();
  const int height = ClientHeight();
  scale = newScale;
  framebuffer = QImage(width * scale, height * scale, QImage::Format_RGB32);
  framebuffer.fill(Qt::black);
  // Everything is drawn again, the live parts by the paint as after any exposure.
  Invalidate();
  if (widget != nullptr) {
    widget->update();
  }
}

namespace {

bool SamePixels(const QImage& a, const QImage& b, const QRect& rect) {
  // Images of different size or format count as different, which leads to a repaint; comparing
  // them byte by byte would read unrelated pixels.
  if (a.size() != b.size() || a.format() != b.format()) {
    return false;
  }
  // Clipping keeps the reads inside the image. If nothing of the rectangle lies in it, no row is
  // compared and the answer is true.
  const QRect area = rect & a.rect();
  const std::size_t bytes = static_cast<std::size_t>(area.width()) * 4;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    if (std::memcmp(a.constScanLine(y) + area.left() * 4, b.constScanLine(y) + area.left() * 4, bytes) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

void FramebufferWindow::ScheduleRepaint(const QRect& clientRect) {
  // A tick redraws its digits whether or not they changed; a repaint of the
  // same pixels would wake the window system for nothing.
  const QRect pixels(clientRect.topLeft() * scale, clientRect.size() * scale);
  if (!SamePixels(framebuffer, shown, pixels)) {
    Repaint(clientRect);
  }
}

// Client coordinates become widget coordinates by adding the border. With border 1, a 20 by 8 area
// at (10, 5) moves to (11, 6) and grows to 22 by 10 at (10, 5).
void FramebufferWindow::Repaint(const QRect& clientRect) {
  if (widget != nullptr) {
    // A pixel more all round: at a fractional screen scale the smoothing
    // reaches into the neighbours of what changed.
    widget->update(clientRect.translated(border, border).adjusted(-1, -1, 1, 1));
  }
}

void FramebufferWindow::StartDrag() {
  if (widget != nullptr) {
    widget->BeginDrag();
  }
}

FramebufferWindow* window_internal::FramebufferOf(WindowObject* window) {
  return window != nullptr ? window->Framebuffer() : nullptr;
}

// Adds up the positions from the window to the one that owns the framebuffer, whose own position
// on the screen is not counted. The result is in unscaled client units.
QPoint window_internal::OffsetInFramebuffer(WindowObject* window) {
  QPoint offset(0, 0);
  while (window != nullptr && window->Framebuffer() != window) {
    offset += QPoint(window->rect.left, window->rect.top);
    window = window->parent;
  }
  return offset;
}

// ---- the kinds' own ways -------------------------------------------------------------------------

FramebufferWindow* WindowObject::Framebuffer() {
  if (Widget() != nullptr) {
    return nullptr;
  }
  return parent != nullptr ? parent->Framebuffer() : nullptr;
}

void WindowObject::PaintShown() {
  if (Widget() == nullptr && parent != nullptr) {
    window_internal::RequestPaint(this);
  }
}

void WindowObject::Place(int x, int y, int width, int height, bool move, bool size) {
  if (QWidget* widget = Widget(); widget != nullptr) {
    if (move) {
      widget->move(x, y);
    }
    if (size) {
      widget->resize(width, height);
    }
    // The geometry is read back because Qt may not grant the requested size, for instance when the
    // widget has a minimum.
    const QRect g = widget->geometry();
    rect = Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return;
  }
  // An owner-drawn button: its old place shows the parent again, its new place
  // shows the button.
  Rect r = rect;
  // The far edges move first because they need the old left and top. Moving (10, 10, 40, 30) to
  // (50, 20) gives right 80 and bottom 40, so the size stays the same.
  if (move) {
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (size) {
    r.right = r.left + width;
    r.bottom = r.top + height;
  }
  // Comparing the bytes is sound here because Rect is four ints with no padding between them.
  const bool changed = std::memcmp(&r, &rect, sizeof r) != 0;
  rect = r;
  if (changed && visible && parent != nullptr) {
    parent->Invalidate();
  }
}

Rect WindowObject::ClientRect() {
  if (QWidget* widget = Widget(); widget != nullptr) {
    return Rect{0, 0, widget->width(), widget->height()};
  }
  return Rect{0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

Point WindowObject::ClientOrigin() {
  if (QWidget* widget = Widget(); widget != nullptr) {
    const QPoint p = widget->mapToGlobal(QPoint(0, 0));
    return Point{p.x(), p.y()};
  }
  // Positions add up through the parents: a button at (10, 20) in a client area that starts at
  // screen (300, 200) begins at (310, 220).
  Point origin = parent != nullptr ? parent->ClientOrigin() : Point{0, 0};
  origin.x += rect.left;
  origin.y += rect.top;
  return origin;
}

// A widget is repainted by Qt; a window without one waits for its WM_PAINT from the paint
// requests.
void WindowObject::Invalidate() {
  if (QWidget* widget = Widget(); widget != nullptr) {
    widget->update();
    return;
  }
  window_internal::RequestPaint(this);
}

void FramebufferWindow::TextChanged() {
  if (widget != nullptr) {
    widget->setWindowTitle(QString::fromUtf8(text.c_str()));
  }
}

// The base version does nothing for a window that has a widget, so framebuffer windows ask for
// their paint here.
void FramebufferWindow::PaintShown() { Invalidate(); }

void FramebufferWindow::Place(int x, int y, int width, int height, bool move, bool size) {
  Rect r = rect;
  if (move) {
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
    widget->move(x, y);
  }
  // A size equal to the present one is skipped, so a plain move neither rebuilds the framebuffer
  // nor sends WM_SIZE.
  if (size && (width != r.right - r.left || height != r.bottom - r.top)) {
    r.right = r.left + width;
    r.bottom = r.top + height;
    widget->setFixedSize(width, height);
    // The framebuffer is resized before WM_SIZE goes out, so a handler that draws at once finds
    // the new area. Outer width 200 with border 1 gives 198.
    ResizeClient(std::max(1, width - 2 * border), std::max(1, height - 2 * border));
    SendMessage(handle, WM_SIZE, 0,
                MakeLParam(static_cast<unsigned>(ClientWidth()), static_cast<unsigned>(ClientHeight())));
    // Without either class style the kept pixels stay as they are, and the procedure must itself
    // invalidate what the new size changes.
    if ((classStyle & (CS_HREDRAW | CS_VREDRAW)) != 0) {
      Invalidate();
    }
  }
  rect = r;
}

Rect FramebufferWindow::ClientRect() { return Rect{0, 0, ClientWidth(), ClientHeight()}; }

// The widget covers the border as well, so the client area starts that far inside it.
Point FramebufferWindow::ClientOrigin() {
  const QPoint p = widget->mapToGlobal(QPoint(border, border));
  return Point{p.x(), p.y()};
}

// The program must first draw into the framebuffer through WM_PAINT; updating the widget alone
// would only show the old pixels again.
void FramebufferWindow::Invalidate() { window_internal::RequestPaint(this); }
