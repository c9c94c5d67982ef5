// SPDX-License-Identifier: GPL-3.0-or-later
// The queue's order: sent messages at once, then posted ones in the order
// posted, then paints, then timers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/window/window_fixture.h"

namespace {

using MessageOrder = WindowCoreTest;

TEST_F(MessageOrder, PostedFirstInTheirOrderThenPaintsThenTimers) {
  WindowHandle w = MakeWindow();
  Settle();
  received.clear();
  // The 1 ms timer is due well before the 30 ms sleep ends, so WM_TIMER is already waiting when
  // the other messages are made.
  ASSERT_NE(SetTimer(w, 7, 1, nullptr), 0u);
  // The timer comes due while nothing is taken from the queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Invalidated before the posts, so a paint taken after them shows priority and not order of
  // arrival.
  InvalidateRect(w, nullptr, true);
  PostMessage(w, WM_USER + 1, 1, 0);
  PostMessage(w, WM_USER + 2, 2, 0);
  Message m;
  std::vector<unsigned> order;
  // The timer repeats until KillTimer, so the count of four keeps further WM_TIMER messages out of
  // the order.
  for (int i = 0; i < 4 && PeekMessage(&m, PM_REMOVE); ++i) {
    order.push_back(m.message);
    DispatchMessage(&m);
  }
  KillTimer(w, 7);
  EXPECT_EQ(order, (std::vector<unsigned>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageOrder, ASentMessageRunsInsideTheSenderBeforeAnythingPosted) {
  WindowHandle w = MakeWindow();
  Settle();
  // Drops what was recorded while the window was made, so the count of one below covers only this
  // test's messages.
  received.clear();
  PostMessage(w, WM_USER + 1, 0, 0);
  SendMessage(w, WM_USER + 2, 0, 0);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, WM_USER + 2u);
  Settle();
  EXPECT_EQ(MessagesOf(w), (std::vector<unsigned>{WM_USER + 2, WM_USER + 1}));
}

TEST_F(MessageOrder, AThreadMessageWaitsItsTurnAndQuitComesAfterThePostedOnes) {
  WindowHandle w = MakeWindow();
  Settle();
  received.clear();
  PostMessage(w, WM_USER + 1, 0, 0);
  // Asked for between the two posts, yet WM_QUIT is expected last, with exit code 3 in wParam.
  PostQuitMessage(3);
  PostMessage(w, WM_USER + 2, 0, 0);
  Message m;
  std::vector<unsigned> order;
  while (PeekMessage(&m, PM_REMOVE)) {
    order.push_back(m.message);
    if (m.message == WM_QUIT) {
      EXPECT_EQ(m.wParam, 3u);
      break;
    }
    DispatchMessage(&m);
  }
  EXPECT_EQ(order, (std::vector<unsigned>{WM_USER + 1, WM_USER + 2, WM_QUIT}));
}

}  // namespace
