// SPDX-License-Identifier: GPL-3.0-or-later
// Screen scales: Qt's own options, handed over by the program, reach Qt (here
// a screen of the offscreen platform with a given pixel density); at a whole
// scale a framebuffer window shows the art of that scale pixel for pixel (at
// 1 the 1x picture as it always was), its text drawn at the screen's size; at
// a fractional scale it has that size, showing the next larger art scaled
// down smoothly.
//
// Qt's application is made once per process, so each case runs in a child
// process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/window/application_setup.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"
#include "resources/bitmap_catalog.h"

namespace {

struct ScaleCase {
  int logicalDpi;        // of the screen: 96 is a scale of 1
  const char* variable;  // a scale set in the environment, or nullptr
  const char* value;
  double ratio;  // the window's device pixel ratio
  int art;       // the scale of the art it shows
};

const ScaleCase kCases[] = {
    {96, nullptr, nullptr, 1, 1},
    {192, nullptr, nullptr, 2, 2},
    {288, nullptr, nullptr, 3, 3},
    // Fractional: the next larger art, scaled down.
    {120, nullptr, nullptr, 1.25, 2},
    {144, nullptr, nullptr, 1.5, 2},
    {168, nullptr, nullptr, 1.75, 2},
    // As a desktop or a user sets them.
    {96, "QT_SCREEN_SCALE_FACTORS", "test=1.5", 1.5, 2},
    {96, "QT_SCALE_FACTOR", "2.5", 2.5, 3},
};

constexpr const char* kPicture = "ZIRMIXERBMP";
constexpr int kTextBand = 20;  // client rows under the picture, for a line of text

LResult PlainProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

QImage Art(int scale) {
  return QImage(QString::fromStdString(BitmapResourcePath(kPicture, scale))).convertToFormat(QImage::Format_RGB32);
}

// Blocks of k x k device pixels in the text band that are not of one colour:
// none when the text is 1x text blown up.
int DetailedBlocks(const QImage& shot, int top, int k) {
  int detailed = 0;
  for (int y = top; y + k <= shot.height(); y += k) {
    for (int x = 0; x + k <= shot.width(); x += k) {
      bool uniform = true;
      for (int i = 0; i < k * k && uniform; ++i) uniform = shot.pixel(x + i % k, y + i / k) == shot.pixel(x, y);
      detailed += uniform ? 0 : 1;
    }
  }
  return detailed;
}

// What went wrong, or "" when the window showed what it should.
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

  const QImage picture = Art(1);
  if (picture.isNull()) return "no picture to show";
  const int w = picture.width();
  const int h = picture.height();
  WindowClass windowClass;
  windowClass.procedure = PlainProcedure;
  windowClass.className = "ScaleTest";
  if (RegisterClass(windowClass) == 0) return "RegisterClass failed";
  WindowHandle window = CreateWindowEx(0, "ScaleTest", "Scale test", WS_POPUP | WS_BORDER, 10, 10, w + 2,
                                       h + kTextBand + 2, nullptr, 0, nullptr);
  if (window == nullptr) return "CreateWindowEx failed";
  ShowWindow(window, SW_SHOWNORMAL);
  PumpMessages();
  DcHandle dc = GetDC(window);
  DcHandle memory = CreateCompatibleDC(dc);
  GdiHandle bitmap = LoadBitmap(kPicture);
  GdiHandle previous = SelectObject(memory, bitmap);
  BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  GdiHandle font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
  GdiHandle oldFont = SelectObject(dc, font);
  SetTextColor(dc, Rgb(255, 255, 0));
  SetBkColor(dc, Rgb(0, 0, 0));
  TextOut(dc, 4, h + 2, "Track 01 Sound Utility", 22);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  int width = 0;
  GetTextExtent(dc, "Track", 5, &width, nullptr);
  ReleaseDC(window, dc);
  PumpMessages();

  if (QGuiApplication::desktopFileName() != "org.example.scaletest") return "the desktop entry did not reach Qt";
  QWidget* widget = nullptr;
  for (QWidget* candidate : QApplication::topLevelWidgets()) {
    if (candidate->isVisible()) widget = candidate;
  }
  if (widget == nullptr || widget->windowHandle() == nullptr) return "no window on screen";
  const qreal ratio = widget->windowHandle()->devicePixelRatio();
  if (std::abs(ratio - c.ratio) > 1e-6) return "the window's scale is " + std::to_string(ratio);
  Rect client;
  GetClientRect(window, &client);
  if (client.right != w || client.bottom != h + kTextBand) return "the client area is no longer the program's size";
  // Text is measured in the program's pixels at every scale.
  if (width < 20 || width > 60) return "the text measures " + std::to_string(width) + " pixels";

  const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int outerW = static_cast<int>(std::lround((w + 2) * c.ratio));
  if (std::abs(shot.width() - outerW) > 1) {
    return "the window is " + std::to_string(shot.width()) + " device pixels wide, not " + std::to_string(outerW);
  }
  const QImage art = Art(c.art);
  if (art.size() != picture.size() * c.art) return "no art at " + std::to_string(c.art) + "x";
  const int k = c.art;
  if (c.ratio == k) {
    // Inside the border, pixel for pixel the art of the screen's scale.
    for (int y = 0; y < art.height(); ++y) {
      for (int x = 0; x < art.width(); ++x) {
        const QRgb got = shot.pixel(k + x, k + y);
        if (got != art.pixel(x, y)) {
          char text[160];
          std::snprintf(text, sizeof text, "art pixel (%d, %d) is %06x, but device pixel (%d, %d) is %06x", x, y,
                        art.pixel(x, y) & 0xffffffu, k + x, k + y, got & 0xffffffu);
          return text;
        }
      }
    }
    if (k > 1 && DetailedBlocks(shot, (1 + h + 2) * k, k) < 40) return "the text is 1x text blown up";
    return "";
  }
  // Fractional: the larger art averaged down to the screen's pixels; close
  // to it, and far closer than the 1x picture made larger would be.
  const QSize inside(static_cast<int>(std::lround(w * c.ratio)), static_cast<int>(std::lround(h * c.ratio)));
  const int b = (shot.width() - static_cast<int>(std::lround(w * c.ratio))) / 2;
  const auto meanDifference = [&](const QImage& from) {
    const QImage want = from.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 2; y < inside.height() - 2; ++y) {
      for (int x = 2; x < inside.width() - 2; ++x) {
        const QRgb got = shot.pixel(b + x, b + y);
        const QRgb ref = want.pixel(x, y);
        sum +=
            std::abs(qRed(got) - qRed(ref)) + std::abs(qGreen(got) - qGreen(ref)) + std::abs(qBlue(got) - qBlue(ref));
      }
    }
    return sum / (3.0 * (inside.width() - 4) * (inside.height() - 4));
  };
  const double fromArt = meanDifference(art);
  const double fromPicture = meanDifference(picture);
  if (fromArt > 1.0 || fromArt > 0.3 * fromPicture) {
    return "the picture is not the larger art made smaller (mean difference " + std::to_string(fromArt) +
           ", from the 1x picture " + std::to_string(fromPicture) + ")";
  }
  return "";
}

TEST(WindowScale, EachScaleShowsItsArt) {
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

}  // namespace
