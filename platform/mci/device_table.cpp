// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/device_table.h"

#include <cassert>

#include "platform/mci/mci_text.h"

namespace {
// Open devices sit in one vector in opening order, and lookups scan it from the front. AllocateId
// only picks an identifier; it counts as used once Add stores an entry with it. Add and Remove may
// move entries, so a pointer from a Find call must not be kept across them.
constexpr unsigned kMaxId = 0xFFFF;
}

DeviceTable::Entry* DeviceTable::FindAlias(std::string_view alias) {
  for (Entry& entry : entries_) {
    if (EqualsIgnoringCase(entry.alias, alias)) return &entry;
  }
  return nullptr;
}

DeviceTable::Entry* DeviceTable::FindId(unsigned id) {
  for (Entry& entry : entries_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

unsigned DeviceTable::AllocateId() {
  // With all 65535 identifiers taken, the loop below would never end.
  if (entries_.size() >= kMaxId) return 0;
  unsigned id = lastId_;
  do {
    // After 65535 comes 1, because 0 means no identifier.
    id = id >= kMaxId ? 1 : id + 1;
  } while (FindId(id) != nullptr);
  lastId_ = id;
  return id;
}

void DeviceTable::Add(unsigned id, std::string alias, std::unique_ptr<MciDevice> device) {
  assert(id != 0 && FindId(id) == nullptr && FindAlias(alias) == nullptr);
  entries_.push_back(Entry{id, std::move(alias), std::move(device)});
}

DeviceTable::Entry DeviceTable::Remove(unsigned id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id == id) {
      Entry entry = std::move(*it);
      entries_.erase(it);
      return entry;
    }
  }
  return {};
}

std::vector<unsigned> DeviceTable::Ids() const {
  std::vector<unsigned> ids;
  ids.reserve(entries_.size());
  for (const Entry& entry : entries_) ids.push_back(entry.id);
  return ids;
}
