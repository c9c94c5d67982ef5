// SPDX-License-Identifier: GPL-3.0-or-later
// The program's data resources as the window system reads them: dialog
// templates (DialogBoxParam by number, templated file dialogs), menus
// (LoadMenu), accelerator tables (LoadAccelerators) and where the pictures
// LoadBitmap names are embedded, at each scale. The window system
// holds no tables of its own; the program registers its lookups at start-up
// (resources/ does it as it is loaded, before main), so the platform depends
// on no program data.
//
// Thread: RegisterResourceLookups before the first window, from the main
// thread or a static initializer; the lookups from the UI thread. The
// returned pointers point into the registered tables, which must outlive
// every use; nothing here owns memory.
#pragma once

#include <string>

#include "platform/window/resource_types.h"
#include "platform/window/window.h"

struct ResourceLookups {
  const DialogTemplate* (*dialogTemplate)(unsigned resourceId) = nullptr;
  const MenuTemplate* (*menuTemplate)(unsigned resourceId) = nullptr;
  const AcceleratorTable* (*acceleratorTable)(unsigned resourceId) = nullptr;
  // The Qt resource path of a bitmap's picture at a scale of 1, 2 or 3 (key: its name or number).
  std::string (*bitmapPath)(const std::string& key, int scale) = nullptr;
};

// Replaces the lookups registered before; a null member finds nothing.
void RegisterResourceLookups(const ResourceLookups& lookups);

// The registered lookup's answer; nullptr when the id is unknown or no lookup is registered.
const DialogTemplate* LookUpDialogTemplate(unsigned resourceId);
const MenuTemplate* LookUpMenuTemplate(unsigned resourceId);
const AcceleratorTable* LookUpAcceleratorTable(unsigned resourceId);
// Empty when no lookup is registered.
std::string LookUpBitmapPath(const std::string& key, int scale);
