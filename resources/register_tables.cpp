// SPDX-License-Identifier: GPL-3.0-or-later
// The program's tables registered with the window system as the program is
// loaded, before main: every program that links the resources finds its
// dialogs, menus and accelerators by number and its pictures by name, the
// rack and its tests alike.
#include <string>

#include "platform/window/resource_lookup.h"
#include "resources/bitmap_catalog.h"
#include "resources/resource_tables.h"

namespace {

const bool kRegistered = [] {
  RegisterResourceLookups(
      {.dialogTemplate = FindDialogTemplate,
       .menuTemplate = FindMenuTemplate,
       .acceleratorTable = FindAcceleratorTable,
       .bitmapPath = [](const std::string& key, int scale) { return BitmapResourcePath(key, scale); }});
  return true;
}();

}  // namespace
