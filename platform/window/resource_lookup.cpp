// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/resource_lookup.h"

namespace {

// Constant-initialized, so a registration from another library's static
// initializer finds it ready whatever the order of initialization.
constinit ResourceLookups registered{};

template <typename Result>
const Result* LookUp(const Result* (*lookup)(unsigned), unsigned resourceId) {
  return lookup != nullptr ? lookup(resourceId) : nullptr;
}

}  // namespace

void RegisterResourceLookups(const ResourceLookups& lookups) { registered = lookups; }

const DialogTemplate* LookUpDialogTemplate(unsigned resourceId) {
  return LookUp(registered.dialogTemplate, resourceId);
}
const MenuTemplate* LookUpMenuTemplate(unsigned resourceId) { return LookUp(registered.menuTemplate, resourceId); }
const AcceleratorTable* LookUpAcceleratorTable(unsigned resourceId) {
  return LookUp(registered.acceleratorTable, resourceId);
}

std::string LookUpBitmapPath(const std::string& key, int scale) {
  return registered.bitmapPath != nullptr ? registered.bitmapPath(key, scale) : std::string();
}
