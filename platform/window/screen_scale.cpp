// SPDX-License-Identifier: GPL-3.0-or-later
// Screen scales as the screen has them. The skin comes at 1x, 2x and 3x: a
// whole scale shows the art of that scale pixel for pixel, a fractional one
// the next larger art scaled down smoothly (framebuffer_widget.cpp), so the
// rack is as large as the desktop asks and never blocky.
#include "platform/window/internal/screen_scale.h"

#include <QGuiApplication>

void window_internal::UseScreenScalesAsTheyAre() {
  // Qt would otherwise round what it derives from the screen (an X server's
  // DPI); a factor set in QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS Qt takes
  // as it is. On Wayland Qt draws at the compositor's buffer scale.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}
