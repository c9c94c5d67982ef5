// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the screen: a drawing that changes pixels of a framebuffer
// window is painted; one that leaves them as they are shown (the tick's
// digits drawn again) costs no paint, and a copy that would change nothing
// leaves the framebuffer untouched.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/window/gdi.h"
#include "tests/window/window_fixture.h"

namespace {

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

QWidget* ShownWidget() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) return w;
  }
  return nullptr;
}

void Fill(WindowHandle window, int x, int y, unsigned rop) {
  DcHandle dc = GetDC(window);
  BitBlt(dc, x, y, 8, 8, nullptr, 0, 0, rop);
  ReleaseDC(window, dc);
}

// A copy of the 8 x 8 pixels at (fromX, fromY) to (x, y), within the window.
void Copy(WindowHandle window, int fromX, int fromY, int x, int y) {
  DcHandle dc = GetDC(window);
  BitBlt(dc, x, y, 8, 8, dc, fromX, fromY, SRCCOPY);
  ReleaseDC(window, dc);
}

class Repaints : public WindowCoreTest {
 protected:
  // Paints caused by draw(), after what was drawn before has been painted.
  template <typename Draw>
  int PaintsOf(Draw draw) {
    Settle();
    counter_.paints = 0;
    draw();
    Settle();
    return counter_.paints;
  }
  void Watch() {
    QWidget* widget = ShownWidget();
    ASSERT_NE(widget, nullptr);
    widget->installEventFilter(&counter_);
  }

 private:
  PaintCounter counter_;
};

TEST_F(Repaints, OnlyAChangeOfPixelsIsPainted) {
  WindowHandle w = MakeWindow();
  Settle();
  Watch();
  DcHandle dc = GetDC(w);
  struct Step {
    const char* what;
    std::function<void()> draw;
    bool painted;
  };
  const Step steps[] = {
      {"white on black", [&] { Fill(w, 0, 0, WHITENESS); }, true},
      {"the same white again", [&] { Fill(w, 0, 0, WHITENESS); }, false},
      {"a copy of the white over black", [&] { Copy(w, 0, 0, 16, 0); }, true},
      {"that copy again", [&] { Copy(w, 0, 0, 16, 0); }, false},
      {"black where it was black", [&] { Fill(w, 24, 16, BLACKNESS); }, false},
      {"black over the white", [&] { Fill(w, 0, 0, BLACKNESS); }, true},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(PaintsOf(step.draw) > 0, step.painted) << step.what;
  }
  // What was drawn is what the window holds, painted or not.
  EXPECT_EQ(GetPixel(dc, 1, 1), Rgb(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 17, 1), Rgb(255, 255, 255));
  ReleaseDC(w, dc);
}

}  // namespace
