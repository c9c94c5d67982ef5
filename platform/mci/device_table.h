// SPDX-License-Identifier: GPL-3.0-or-later
// The open devices: identifier, alias and driver of each.
//
// Identifiers run from 1 to 65535 (they travel in the low 16 bits of a
// notice's lParam); one in use is never given out again until its device is
// closed, and a closed one comes back only after every other was used, so a
// late notice cannot be mistaken for a newer device's.
//
// Thread: not locked; the interpreter serializes every use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mci/mci_device.h"

class DeviceTable {
 public:
  struct Entry {
    unsigned id = 0;
    std::string alias;
    std::unique_ptr<MciDevice> device;
  };

  // The entry open under alias (letter case ignored), or nullptr.
  Entry* FindAlias(std::string_view alias);
  Entry* FindId(unsigned id);

  // A free identifier, or 0 when all are in use.
  unsigned AllocateId();

  void Add(unsigned id, std::string alias, std::unique_ptr<MciDevice> device);
  // The entry, taken out of the table (empty when the id is not open).
  Entry Remove(unsigned id);

  // The identifiers of the open devices, oldest first.
  std::vector<unsigned> Ids() const;

 private:
  std::vector<Entry> entries_;
  unsigned lastId_ = 0;
};
