// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window/window_fixture.h"

#include <chrono>

#include "platform/window/gdi.h"

// Gives each test an empty record and a newly registered class, and runs the message queue by
// hand. Messages go from PeekMessage through DispatchMessage to RecordingProcedure, which appends
// to `received`. The procedure is a free function and MakeWindow is static, so both work on static
// members; madeList_ points at the running test's made_ only between SetUp and TearDown, and
// MakeWindow needs it.
std::vector<Received> WindowCoreTest::received;
std::vector<WindowHandle>* WindowCoreTest::madeList_ = nullptr;

namespace {

LResult RecordingProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (message != WM_CREATE && message != WM_PAINT && message != WM_DESTROY) {
    WindowCoreTest::received.push_back({window, message, wParam});
  }
  if (message == WM_PAINT) {
    PaintInfo paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    WindowCoreTest::received.push_back({window, WM_PAINT, 0});
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void WindowCoreTest::SetUp() {
  received.clear();
  madeList_ = &made_;
  WindowClass c;
  c.procedure = RecordingProcedure;
  c.className = kTestClass;
  ASSERT_NE(RegisterClass(c), 0u);
}

void WindowCoreTest::TearDown() {
  // The list still holds windows a test destroyed itself, so the result of DestroyWindow is not
  // checked.
  for (WindowHandle w : made_) {
    DestroyWindow(w);
  }
  Settle();
  madeList_ = nullptr;
  EXPECT_TRUE(UnregisterClass(kTestClass));
}

WindowHandle WindowCoreTest::MakeWindow() {
  WindowHandle w = CreateWindowEx(0, kTestClass, "core", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, 0, nullptr);
  EXPECT_NE(w, nullptr);
  madeList_->push_back(w);
  return w;
}

void WindowCoreTest::Settle() {
  Message m;
  // The cap lets Settle return even when handling messages keeps queueing new ones.
  for (int guard = 0; guard < 1000 && PeekMessage(&m, PM_REMOVE); ++guard) {
    if (m.message != WM_QUIT) {
      DispatchMessage(&m);
    }
  }
}

bool WindowCoreTest::RunUntil(bool (*done)(), int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // The condition comes before the clock, so one that already holds succeeds even with no time
  // left.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    Settle();
  }
  return true;
}

std::vector<unsigned> WindowCoreTest::MessagesOf(WindowHandle window) {
  std::vector<unsigned> messages;
  for (const Received& r : received) {
    if (r.window == window) {
      messages.push_back(r.message);
    }
  }
  return messages;
}
