// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every bitmap resource the rack can ask for, with its size: the panels, the
// button faces, the display pieces and the program icon. Named resources have
// id 0; numbered ones have name nullptr. The PNG of an entry is embedded under
// ":/bitmaps/<key>.png", the key being the name or the decimal number.

#include <span>
#include <string>

struct BitmapInfo {
  int id;
  const char* name;
  int width;
  int height;
  const char* what;
};

// nullptr when the catalogue holds no such resource.
const BitmapInfo* FindBitmapInfo(int id);
const BitmapInfo* FindBitmapInfo(const char* name);

// The whole catalogue: named entries first, then numbered ones in rising order.
std::span<const BitmapInfo> AllBitmaps();

// "ZIRMIXERBMP" or "150".
std::string BitmapKey(const BitmapInfo& info);

// ":/bitmaps/ZIRMIXERBMP.png" or ":/bitmaps/150.png".
std::string BitmapResourcePath(const BitmapInfo& info);
// The same picture drawn at a scale of 2 or 3 ("@2x", "@3x" before ".png"),
// made by the build from the same drawings; a scale of 1 is the picture above.
std::string BitmapResourcePath(const std::string& key, int scale);
