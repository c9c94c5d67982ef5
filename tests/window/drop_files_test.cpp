// SPDX-License-Identifier: GPL-3.0-or-later
// Files dragged from a file manager onto a framebuffer window: the widget
// takes local files only, and a drop reaches the window's procedure as
// WM_DROPFILES with the files and the client point.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/window/drop_files.h"
#include "platform/window/framebuffer_widget.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/window.h"

namespace {

struct Dropped {
  std::vector<std::string> files;
  Point point;
};
std::vector<Dropped> drops;

LResult DropProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_DROPFILES) {
    auto drop = reinterpret_cast<DropHandle>(wParam);
    Dropped d;
    d.files = DroppedFiles(drop);
    DragQueryPoint(drop, &d.point);
    DragFinish(drop);
    drops.push_back(d);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class WindowDrops : public ::testing::Test {
 protected:
  void SetUp() override {
    drops.clear();
    WindowClass c;
    c.procedure = DropProcedure;
    c.className = "DropTarget";
    ASSERT_NE(RegisterClass(c), 0u);
    window = CreateWindowEx(0, "DropTarget", "drops", WS_POPUP | WS_BORDER, 10, 10, 202, 102, nullptr, 0, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    widget = static_cast<FramebufferWindow*>(window_internal::FromHandle(window))->widget;
  }
  void TearDown() override {
    DestroyWindow(window);
    UnregisterClass("DropTarget");
  }

  // A drag of these URLs entering the widget and let go at the widget point;
  // true when the widget accepted the drag.
  bool DragAndDrop(const QList<QUrl>& urls, QPoint at) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted()) {
      return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    PumpMessages();
    return true;
  }

  WindowHandle window = nullptr;
  QWidget* widget = nullptr;
};

TEST_F(WindowDrops, TheWindowTakesFilesOnlyOnceItAccepts) {
  EXPECT_FALSE(widget->acceptDrops());
  EXPECT_TRUE(DragAcceptFiles(window, true));
  EXPECT_TRUE(widget->acceptDrops());
  EXPECT_TRUE(DragAcceptFiles(window, false));
  EXPECT_FALSE(widget->acceptDrops());
  EXPECT_FALSE(DragAcceptFiles(nullptr, true));
}

TEST_F(WindowDrops, ADropOfLocalFilesReachesTheProcedureInClientCoordinates) {
  ASSERT_TRUE(DragAcceptFiles(window, true));
  const QList<QUrl> urls = {QUrl::fromLocalFile("/music/a take.wav"), QUrl("https://example.org/x.wav"),
                            QUrl::fromLocalFile(QString::fromUtf8("/music/ñ \"q\".flac"))};
  ASSERT_TRUE(DragAndDrop(urls, QPoint(31, 42)));
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].files, (std::vector<std::string>{"/music/a take.wav", "/music/ñ \"q\".flac"}));
  // The widget's pixel (31, 42) is the client's (30, 41): the border is one pixel.
  EXPECT_EQ(drops[0].point.x, 30);
  EXPECT_EQ(drops[0].point.y, 41);
}

TEST_F(WindowDrops, NoLocalFileOrAModalLoopRefusesTheDrag) {
  ASSERT_TRUE(DragAcceptFiles(window, true));
  EXPECT_FALSE(DragAndDrop({QUrl("https://example.org/x.wav")}, QPoint(20, 20)));
  window_internal::EnterModal();
  EXPECT_FALSE(DragAndDrop({QUrl::fromLocalFile("/music/a.wav")}, QPoint(20, 20)));
  window_internal::LeaveModal();
  EXPECT_TRUE(drops.empty());
}

}  // namespace
