// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rack_place.h"

#include <charconv>
#include <string>

#include "platform/profile/profile.h"
#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "rack/settings.h"

namespace {

// Works out the centred corner first and replaces it only when both kept coordinates parse, so a
// missing or damaged entry leaves the rack in the middle. KeepRackPlace writes the same two keys
// that RackStartPlace reads back through ReadCoordinate, and neither touches them unless
// WindowPlacesKept allows it.
constexpr const char* kSection = "Rack";
constexpr const char* kXKey = "WindowX";
constexpr const char* kYKey = "WindowY";

// A whole number as written, sign and all; false for anything else.
bool ReadCoordinate(const char* key, int& value) {
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  char text[32] = "";
  GetPrivateProfileString(kSection, key, "", text, sizeof text, settings);
  const std::string_view digits(text);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be used up: "-12" gives -12, while "12px" stops at the p and is refused.
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

}  // namespace

void RackStartPlace(int width, int height, int& x, int& y) {
  x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  int keptX = 0;
  int keptY = 0;
  if (!WindowPlacesKept() || !ReadCoordinate(kXKey, keptX) || !ReadCoordinate(kYKey, keptY)) return;
  x = keptX;
  y = keptY;
  KeepOnScreen(x, y, width, height);
}

void KeepRackPlace() {
  Rect rect{};
  // An iconic rack is skipped, so the corner kept earlier stays in the file.
  if (!WindowPlacesKept() || IsIconic(Rack.mainWindow) || !GetWindowRect(Rack.mainWindow, &rect)) return;
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  WritePrivateProfileString(kSection, kXKey, std::to_string(rect.left).c_str(), settings);
  WritePrivateProfileString(kSection, kYKey, std::to_string(rect.top).c_str(), settings);
}
