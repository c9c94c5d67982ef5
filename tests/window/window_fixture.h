// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows of a class of the test's own, whose procedure records
// every message it gets, on the real window system (offscreen).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window.h"

struct Received {
  WindowHandle window;
  unsigned message;
  WParam wParam;

  bool operator==(const Received&) const = default;
};

class WindowCoreTest : public ::testing::Test {
 public:
  // The messages the windows got, in order, WM_CREATE and WM_DESTROY left out.
  static std::vector<Received> received;

 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible framebuffer window of the test's class.
  static WindowHandle MakeWindow();
  // Runs what is queued now, paints and due timers included.
  static void Settle();
  // Runs the loop until `done` holds or the time is up; false on the time.
  static bool RunUntil(bool (*done)(), int milliseconds);

  // The window messages by themselves, for checks of order.
  static std::vector<unsigned> MessagesOf(WindowHandle window);

 private:
  std::vector<WindowHandle> made_;
  static std::vector<WindowHandle>* madeList_;
};

constexpr const char* kTestClass = "WindowCoreTest";
