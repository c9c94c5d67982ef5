// Screen scales: Qt's own options, handed over by the program, reach Qt (here
// a screen of the offscreen platform with a given pixel density), and at
// every scale, the screen's or one set in the environment, each pixel of a
// framebuffer window is a square block of whole device pixels, a fractional
// scale rounded to the nearest whole one.
//
// Qt's application is made once per process, so each case runs in a child
// process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/window/application_setup.h"
#include "platform/window/gdi.h"
#include "platform/window/internal/screen_scale.h"
#include "platform/window/window.h"

namespace {

struct ScaleCase {
  int logicalDpi;        // of the screen: 96 is a scale of 1
  const char* variable;  // a scale set in the environment, or nullptr
  const char* value;
  int scale;  // the whole scale the window must get
};

const ScaleCase kCases[] = {
    {96, nullptr, nullptr, 1},
    {120, nullptr, nullptr, 1},  // 1.25 rounds down
    {144, nullptr, nullptr, 2},  // 1.5 and 1.75 round up
    {168, nullptr, nullptr, 2},
    {192, nullptr, nullptr, 2},
    {288, nullptr, nullptr, 3},
    // As a desktop or a user sets them.
    {96, "QT_SCREEN_SCALE_FACTORS", "test=1.5", 2},
    {96, "QT_SCREEN_SCALE_FACTORS", "1.25", 1},
    {96, "QT_SCALE_FACTOR", "2.6", 3},
};

constexpr const char* kPicture = "ZIRMIXERBMP";

LResult PlainProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// What went wrong, or "" when the window showed every pixel as a block.
std::string ShowAtDensity(const ScaleCase& c) {
  if (c.variable != nullptr) setenv(c.variable, c.value, 1);
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("jov300-screen-" + std::to_string(c.logicalDpi) + ".json");
  std::ofstream(config) << "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": 1600, "
                        << "\"height\": 1200, \"logicalDpi\": " << c.logicalDpi
                        << ", \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
  if (!SetUpApplication({.toolkitArguments = {"-platform", "offscreen:configfile=" + config.string()},
                         .desktopEntry = "org.example.scaletest"})) {
    return "the window system had started before its setup";
  }

  const QImage picture = QImage(QString(":/bitmaps/%1.png").arg(kPicture)).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return "no picture to show";
  WindowClass windowClass;
  windowClass.procedure = PlainProcedure;
  windowClass.className = "ScaleTest";
  if (RegisterClass(windowClass) == 0) return "RegisterClass failed";
  WindowHandle window = CreateWindowEx(0, "ScaleTest", "Scale test", WS_POPUP | WS_BORDER, 10, 10, picture.width() + 2,
                                       picture.height() + 2, nullptr, 0, nullptr);
  if (window == nullptr) return "CreateWindowEx failed";
  DcHandle dc = GetDC(window);
  DcHandle memory = CreateCompatibleDC(dc);
  GdiHandle bitmap = LoadBitmap(kPicture);
  GdiHandle previous = SelectObject(memory, bitmap);
  BitBlt(dc, 0, 0, picture.width(), picture.height(), memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  ShowWindow(window, SW_SHOWNORMAL);
  PumpMessages();

  if (QGuiApplication::desktopFileName() != "org.example.scaletest") return "the desktop entry did not reach Qt";
  QWidget* widget = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) widget = w;
  }
  if (widget == nullptr || widget->windowHandle() == nullptr) return "no window on screen";
  const qreal ratio = widget->windowHandle()->devicePixelRatio();
  if (ratio != c.scale) return "the window's scale is " + std::to_string(ratio);

  const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int k = c.scale;
  if (shot.width() != (picture.width() + 2) * k || shot.height() != (picture.height() + 2) * k) {
    return "the window is " + std::to_string(shot.width()) + " x " + std::to_string(shot.height()) + " device pixels";
  }
  // Inside the one-pixel border, picture pixel (x, y) is the k x k block at
  // device pixel ((1 + x) k, (1 + y) k).
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      for (int dy = 0; dy < k; ++dy) {
        for (int dx = 0; dx < k; ++dx) {
          const QRgb got = shot.pixel((1 + x) * k + dx, (1 + y) * k + dy);
          if (got != picture.pixel(x, y)) {
            char text[160];
            std::snprintf(text, sizeof text, "picture pixel (%d, %d) is %06x, but device pixel (%d, %d) is %06x", x, y,
                          picture.pixel(x, y) & 0xffffffu, (1 + x) * k + dx, (1 + y) * k + dy, got & 0xffffffu);
            return text;
          }
        }
      }
    }
  }
  return "";
}

TEST(WindowScale, EveryPixelIsASquareBlockAtTheRoundedScale) {
  for (const ScaleCase& c : kCases) {
    EXPECT_EXIT(
        {
          const std::string problem = ShowAtDensity(c);
          std::fprintf(stderr, "%s\n", problem.c_str());
          std::exit(problem.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "at " << c.logicalDpi << " dpi" << (c.variable ? std::string(", ") + c.variable + "=" + c.value : "");
  }
}

TEST(WindowScale, ScalesFromTheEnvironmentAreRoundedToWholeOnes) {
  struct Row {
    const char* given;
    const char* rounded;
  };
  static const Row kRows[] = {
      {"1.5", "2"},
      {"1.25", "1"},
      {"2", "2"},
      {"0.5", "1"},  // never below 1
      {"3e0", "3"},
      {"eDP-1=1.25;HDMI-1=2", "eDP-1=1;HDMI-1=2"},
      {"1.75;1.5", "2;2"},
      {"1.5;", "2;"},
      {"", ""},
      // What Qt would not read as a factor is left for Qt to refuse.
      {"big", "big"},
      {"a=1.5x", "a=1.5x"},
      {"-2", "-2"},
      {"nan", "nan"},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(window_internal::RoundedScaleFactors(row.given), row.rounded) << row.given;
  }
}

}  // namespace
