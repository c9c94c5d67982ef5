// Whole screen scales. The skin is a bitmap: at a scale of n every pixel is
// an n x n block, and only a whole n keeps the blocks square and alike.
#include "platform/window/internal/screen_scale.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>

std::string window_internal::RoundedScaleFactors(const std::string& list) {
  std::string rounded;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    const std::string item = list.substr(start, end - start);
    const std::size_t equals = item.rfind('=');
    const std::size_t valueAt = equals == std::string::npos ? 0 : equals + 1;
    const std::string value = item.substr(valueAt);
    char* stop = nullptr;
    const double factor = std::strtod(value.c_str(), &stop);
    if (!value.empty() && stop != nullptr && *stop == '\0' && std::isfinite(factor) && factor > 0) {
      rounded += item.substr(0, valueAt) + std::to_string(std::max(1L, std::lround(factor)));
    } else {
      rounded += item;
    }
    if (end == list.size()) break;
    rounded += ';';
    start = end + 1;
  }
  return rounded;
}

void window_internal::UseWholeScreenScales() {
  // What Qt derives from the screen (an X server's DPI; on Wayland Qt then
  // draws at the compositor's whole buffer scale and leaves any fractional
  // rest to the compositor, for the whole window).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // What a user or a desktop sets (KDE's X11 session puts its fractional
  // scale in QT_SCREEN_SCALE_FACTORS): Qt takes these as they are.
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      qputenv(name, QByteArray::fromStdString(RoundedScaleFactors(value)));
    }
  }
}
