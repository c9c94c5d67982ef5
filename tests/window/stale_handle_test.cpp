// SPDX-License-Identifier: GPL-3.0-or-later
// A handle stays invalid once its window is gone, also when a newer window
// took its place in the window table: nothing sent, posted or asked through
// it reaches that window. So do the handles of device contexts and of
// drawing objects once they are released or deleted.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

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

// A context made right after another was freed is likely to take its memory.
TEST_F(StaleHandles, AFreedDeviceContextNamesNoContextWhileNewOnesAreMade) {
  GdiHandle brush = CreateSolidBrush(Rgb(1, 2, 3));
  std::vector<DcHandle> gone;
  for (int i = 0; i < 50; ++i) {
    DcHandle dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    gone.push_back(dc);
    ASSERT_TRUE(DeleteDC(dc));
  }
  DcHandle live = CreateCompatibleDC(nullptr);
  const std::set<DcHandle> distinct(gone.begin(), gone.end());
  EXPECT_EQ(distinct.size(), gone.size());
  EXPECT_EQ(distinct.count(live), 0u);
  for (DcHandle dc : gone) {
    EXPECT_EQ(SetTextColor(dc, Rgb(9, 9, 9)), CLR_INVALID);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_FALSE(DeleteDC(dc));
  }
  EXPECT_EQ(GetTextColor(live), Rgb(0, 0, 0)) << "a stale handle changed the live context";
  EXPECT_TRUE(DeleteDC(live));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(StaleHandles, ADeletedObjectNamesNoObjectWhileNewOnesAreMade) {
  const struct {
    const char* kind;
    std::function<GdiHandle()> make;
  } kinds[] = {
      {"brush", [] { return CreateSolidBrush(Rgb(1, 2, 3)); }},
      {"region", [] { return CreateRectRgn(0, 0, 4, 4); }},
      {"font", [] { return CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv"); }},
  };
  DcHandle dc = CreateCompatibleDC(nullptr);
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    GdiHandle old = kind.make();
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(DeleteObject(old));
    GdiHandle next = kind.make();
    EXPECT_NE(next, old);
    EXPECT_EQ(SelectObject(dc, old), nullptr);
    EXPECT_FALSE(DeleteObject(old));
    EXPECT_TRUE(DeleteObject(next)) << "a stale handle reached the new object";
  }
  EXPECT_TRUE(DeleteDC(dc));
}

// A font or a brush selected into a context that lives on, then the object
// that came back selected again, as drawing code does: the context holds none
// of the program's objects, so they can be deleted, and the one that came
// back (a stock object) cannot.
TEST_F(StaleHandles, AnObjectPutBackOutOfALastingContextCanBeDeleted) {
  DcHandle dc = CreateCompatibleDC(nullptr);
  const GdiHandle objects[] = {
      CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial"),
      CreateSolidBrush(Rgb(1, 2, 3)),
  };
  for (GdiHandle object : objects) {
    const GdiHandle previous = SelectObject(dc, object);
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(DeleteObject(object)) << "deleted while selected";
    EXPECT_EQ(SelectObject(dc, previous), object);
    EXPECT_TRUE(DeleteObject(object)) << "still selected after the put-back";
    EXPECT_FALSE(DeleteObject(previous));
  }
  EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
