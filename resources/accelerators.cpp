// SPDX-License-Identifier: GPL-3.0-or-later
// Accelerator tables: F11 plays or pauses the wave deck, F12 stops it.
#include "resources/resource_tables.h"

namespace {

const AcceleratorEntry kRackAccelerators[] = {
    {VK_F11, 7003},
    {VK_F12, 7002},
};

struct AcceleratorResource {
  unsigned id;
  AcceleratorTable table;
};

const AcceleratorResource kAcceleratorResources[] = {
    {269, {kRackAccelerators, sizeof kRackAccelerators / sizeof kRackAccelerators[0]}},
};

}  // namespace

const AcceleratorTable* FindAcceleratorTable(unsigned resourceId) {
  for (const AcceleratorResource& r : kAcceleratorResources) {
    if (r.id == resourceId) {
      return &r.table;
    }
  }
  return nullptr;
}
