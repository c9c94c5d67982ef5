// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse buttons on a framebuffer window: the left one goes to the owner-
// drawn button under it or to the window; the right one only to the window,
// and only on a free spot of it, with the client point.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

#include "platform/window/framebuffer_widget.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/window.h"

namespace {

struct Press {
  WindowHandle window;
  unsigned message;
  int x;
  int y;
  bool operator==(const Press&) const = default;
};
std::vector<Press> presses;

bool IsButtonMessage(unsigned message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

LResult Record(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (IsButtonMessage(message)) {
    const auto packed = static_cast<std::uintptr_t>(lParam);
    presses.push_back({window, message, static_cast<int>(LowWord(packed)), static_cast<int>(HighWord(packed))});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class MouseButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    presses.clear();
    WindowClass c;
    c.procedure = Record;
    c.className = "MouseTarget";
    ASSERT_NE(RegisterClass(c), 0u);
    window = CreateWindowEx(0, "MouseTarget", "mouse", WS_POPUP | WS_BORDER, 10, 10, 202, 102, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    // An owner-drawn button at client (20, 20), 40 x 20.
    button = CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 40, 20, window, 77, nullptr);
    ASSERT_NE(button, nullptr);
    ShowWindow(window, SW_SHOW);
    widget = static_cast<FramebufferWindow*>(window_internal::FromHandle(window))->widget;
  }
  void TearDown() override {
    DestroyWindow(window);
    UnregisterClass("MouseTarget");
  }

  // A press and a release of the button at the widget point (the border is one pixel).
  void ClickAt(Qt::MouseButton which, QPoint at) {
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(at), which, which, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(at), which, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
    Message message;
    while (PeekMessage(&message, PM_REMOVE)) DispatchMessage(&message);
  }

  WindowHandle window = nullptr;
  WindowHandle button = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(MouseButtons, TheRightButtonReachesTheWindowOnAFreeSpotOnly) {
  ClickAt(Qt::RightButton, QPoint(101, 81));  // client (100, 80): free
  EXPECT_EQ(presses, (std::vector<Press>{{window, WM_RBUTTONDOWN, 100, 80}, {window, WM_RBUTTONUP, 100, 80}}));
  presses.clear();
  ClickAt(Qt::RightButton, QPoint(31, 31));  // on the button
  ClickAt(Qt::RightButton, QPoint(0, 0));    // on the border
  EXPECT_TRUE(presses.empty());
}

TEST_F(MouseButtons, TheLeftButtonIsAsBefore) {
  ClickAt(Qt::LeftButton, QPoint(101, 81));
  EXPECT_EQ(presses, (std::vector<Press>{{window, WM_LBUTTONDOWN, 100, 80}, {window, WM_LBUTTONUP, 100, 80}}));
}

}  // namespace
