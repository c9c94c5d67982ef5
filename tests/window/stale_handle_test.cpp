// A handle stays invalid once its window is gone, also when a newer window
// took its place in the window table: nothing sent, posted or asked through
// it reaches that window.
#include <gtest/gtest.h>

#include <set>

#include "platform/window/gdi.h"
#include "tests/window/window_fixture.h"

namespace {

using StaleHandles = WindowCoreTest;

TEST_F(StaleHandles, AMessagePostedToADestroyedWindowIsDroppedAlsoForTheWindowMadeAfterIt) {
  WindowHandle first = MakeWindow();
  Settle();
  PostMessage(first, WM_USER + 5, 0, 0);
  ASSERT_TRUE(DestroyWindow(first));
  // Made the same way, the new window is likely to take the freed memory.
  WindowHandle second = MakeWindow();
  EXPECT_NE(second, first);
  EXPECT_FALSE(PostMessage(first, WM_USER + 6, 0, 0));
  Settle();
  for (const Received& r : received) {
    EXPECT_LT(r.message, WM_USER + 5u) << "reached " << (r.window == second ? "the new window" : "a window");
  }
}

TEST_F(StaleHandles, NameNoWindowWhileTheirSlotsAreUsedAgain) {
  std::vector<WindowHandle> gone;
  for (int i = 0; i < 50; ++i) {
    WindowHandle w = MakeWindow();
    gone.push_back(w);
    ASSERT_TRUE(DestroyWindow(w));
  }
  WindowHandle live = MakeWindow();
  Settle();
  received.clear();
  const std::set<WindowHandle> distinct(gone.begin(), gone.end());
  EXPECT_EQ(distinct.size(), gone.size());
  EXPECT_EQ(distinct.count(live), 0u);
  for (WindowHandle w : gone) {
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(GetDC(w), nullptr);
    EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
    EXPECT_FALSE(SetWindowText(w, "x"));
    EXPECT_FALSE(DestroyWindow(w));
  }
  Settle();
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(IsWindow(live));
}

TEST_F(StaleHandles, ADeviceContextKeptPastItsWindowDrawsNothing) {
  WindowHandle w = MakeWindow();
  DcHandle dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(DestroyWindow(w));
  WindowHandle next = MakeWindow();
  DcHandle nextDc = GetDC(next);
  const ColorRef before = GetPixel(nextDc, 1, 1);
  BitBlt(dc, 0, 0, 10, 10, nullptr, 0, 0, WHITENESS);
  EXPECT_EQ(GetPixel(nextDc, 1, 1), before);
  ReleaseDC(next, nextDc);
  ReleaseDC(w, dc);
}

TEST_F(StaleHandles, TheFocusOfADestroyedWindowIsNoOnesFocus) {
  WindowHandle w = MakeWindow();
  SetFocus(w);
  EXPECT_EQ(GetFocus(), w);
  ASSERT_TRUE(DestroyWindow(w));
  MakeWindow();
  EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace
