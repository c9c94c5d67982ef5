// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups into the program's data resources. The tables live in this folder,
// one file per kind; the window system reads them through these functions,
// which register_tables.cpp registers with it (platform/window/resource_lookup.h).
//
// Thread: any. The returned pointers point into static data.
#pragma once

#include "platform/window/resource_types.h"
#include "platform/window/window.h"

const DialogTemplate* FindDialogTemplate(unsigned resourceId);
const MenuTemplate* FindMenuTemplate(unsigned resourceId);
const AcceleratorTable* FindAcceleratorTable(unsigned resourceId);
// nullptr when the string table has no such entry.
const char* FindStringResource(unsigned id);
