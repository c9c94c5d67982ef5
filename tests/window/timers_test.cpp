// SPDX-License-Identifier: GPL-3.0-or-later
// Window timers: WM_TIMER with the timer's id, or the timer procedure in its
// place; one tick however long the loop was held up; none after KillTimer or
// after the window is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/window/window_fixture.h"

namespace {

using Timers = WindowCoreTest;

// Sets timers on fixture windows, lets real time pass, then pumps the queue and counts what
// arrived. Ticks without a procedure are counted from the fixture's record, ticks with one through
// these two globals. The globals outlive a test, so a test that reads the count sets it to zero
// first.
int procedureCalls = 0;
WindowHandle procedureWindow = nullptr;

void CountingProcedure(WindowHandle window, unsigned message, std::uintptr_t timerId, std::uint32_t) {
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(timerId, 9u);
  procedureWindow = window;
  ++procedureCalls;
}

std::size_t TimerMessages(unsigned id) {
  std::size_t n = 0;
  for (const Received& r : WindowCoreTest::received) {
    n += r.message == WM_TIMER && r.wParam == id ? 1 : 0;
  }
  return n;
}

TEST_F(Timers, WithoutAProcedureTheWindowGetsWmTimerUntilKilled) {
  WindowHandle w = MakeWindow();
  ASSERT_EQ(SetTimer(w, 42, 5, nullptr), 42u);
  ASSERT_TRUE(RunUntil([] { return TimerMessages(42) >= 2; }, 2000));
  EXPECT_TRUE(KillTimer(w, 42));
  EXPECT_FALSE(KillTimer(w, 42));
  // Counted after the kill, so ticks that came earlier do no harm. The 30 ms sleep spans six
  // periods of 5 ms: a timer still running would add to the count in Settle.
  const std::size_t seen = TimerMessages(42);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Settle();
  EXPECT_EQ(TimerMessages(42), seen);
}

TEST_F(Timers, AProcedureIsCalledInsteadOfTheWindowProcedure) {
  procedureCalls = 0;
  WindowHandle w = MakeWindow();
  ASSERT_NE(SetTimer(w, 9, 5, CountingProcedure), 0u);
  ASSERT_TRUE(RunUntil([] { return procedureCalls >= 3; }, 2000));
  KillTimer(w, 9);
  EXPECT_EQ(procedureWindow, w);
  EXPECT_EQ(TimerMessages(9), 0u);
}

TEST_F(Timers, ALoopHeldUpGetsOneTickNotAPile) {
  WindowHandle w = MakeWindow();
  Settle();
  ASSERT_NE(SetTimer(w, 5, 2, nullptr), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  Settle();
  KillTimer(w, 5);
  EXPECT_EQ(TimerMessages(5), 1u);
}

TEST_F(Timers, ATimerOfADestroyedWindowNeverFiresForTheWindowMadeAfterIt) {
  procedureCalls = 0;
  WindowHandle gone = MakeWindow();
  ASSERT_NE(SetTimer(gone, 9, 2, CountingProcedure), 0u);
  ASSERT_TRUE(DestroyWindow(gone));
  // CountingProcedure counts a tick for whichever window it is called with, so a count of zero
  // clears the old window and the new one alike.
  WindowHandle next = MakeWindow();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Settle();
  EXPECT_EQ(procedureCalls, 0);
  EXPECT_FALSE(KillTimer(gone, 9));
  EXPECT_FALSE(KillTimer(next, 9));
}

}  // namespace
