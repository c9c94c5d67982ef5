// Whole screen scales, so the skin's pixels stay square (screen_scale.cpp).
//
// Thread: the main thread, before Qt's application is made.
#pragma once

#include <string>

namespace window_internal {

// Tells Qt to round every fractional screen scale to the nearest whole one,
// those set in QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS included.
void UseWholeScreenScales();

// A scale factor list as Qt reads it from the environment, each number
// rounded to the nearest whole one (at least 1): "1.5" gives "2",
// "eDP-1=1.25;HDMI-1=2" gives "eDP-1=1;HDMI-1=2". What is no number stays.
std::string RoundedScaleFactors(const std::string& list);

}  // namespace window_internal
