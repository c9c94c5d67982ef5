// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_batch.h"

#include <mutex>

#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_path.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_text.h"

// Queues changes to one profile file in memory and applies them together. The write methods check
// names and values on arrival and only append to a list; one refused change latches a flag that
// makes Commit return false before it touches the file. Commit then resolves the path, takes the
// module's lock and replays the list in order on the parsed text.
ProfileBatch::ProfileBatch(std::string file) : file_(std::move(file)) {}

void ProfileBatch::StartEmpty() {
  startEmpty_ = true;
  changes_.clear();
}

void ProfileBatch::WriteString(const char* section, const char* key, const char* value) {
  if (section == nullptr || !IsWritableProfileSection(section) || (key != nullptr && !IsWritableProfileKey(key)) ||
      (value != nullptr && !IsWritableProfileValue(value))) {
    refused_ = true;
    return;
  }
  if (key == nullptr) {
    changes_.push_back(Change{Kind::DeleteSection, section, {}, {}, {}});
  } else if (value == nullptr) {
    changes_.push_back(Change{Kind::DeleteKey, section, key, {}, {}});
  } else {
    changes_.push_back(Change{Kind::SetKey, section, key, value, {}});
  }
}

void ProfileBatch::WriteSection(const char* section, const Entries& entries) {
  if (section == nullptr || !IsWritableProfileSection(section)) {
    refused_ = true;
    return;
  }
  // Every entry is checked before anything is queued, so one bad pair keeps the whole section out
  // of the list.
  for (const auto& [key, value] : entries) {
    if (!IsWritableProfileKey(key) || !IsWritableProfileValue(value)) {
      refused_ = true;
      return;
    }
  }
  changes_.push_back(Change{Kind::ReplaceSection, section, {}, {}, entries});
}

bool ProfileBatch::Commit() {
  if (refused_) return false;
  std::string path;
  std::string why;
  bool written = false;
  try {
    path = ResolveProfilePath(file_.c_str());
    if (path.empty()) return false;
    std::lock_guard<std::mutex> hold(ProfileLock());
    written = ApplyProfileEdit(path, why, [this](ProfileText& text) {
      // Rendered before StartEmpty's reset takes effect, so a batch that rebuilds exactly the
      // bytes the file already held reports no change.
      const std::string before = RenderProfileText(text);
      if (startEmpty_) text = ProfileText{};
      for (const Change& change : changes_) {
        switch (change.kind) {
          case Kind::SetKey:
            SetProfileValue(text, change.section, change.key, change.value);
            break;
          case Kind::DeleteKey:
            DeleteProfileKey(text, change.section, change.key);
            break;
          case Kind::DeleteSection:
            DeleteProfileSection(text, change.section);
            break;
          case Kind::ReplaceSection:
            ReplaceProfileSection(text, change.section, change.entries);
            break;
        }
      }
      return RenderProfileText(text) != before;
    });
  } catch (...) {
    // An exception leaves written false, and unwinding has already let go of the lock.
    why = "there was not enough memory";
  }
  changes_.clear();
  refused_ = true;  // committed once
  // Runs outside the try block, where the lock guard is gone, so the handler is not called under
  // the lock.
  if (!written) TellProfileWriteFailure(path, why);
  return written;
}
