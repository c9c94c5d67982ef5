// SPDX-License-Identifier: GPL-3.0-or-later
// What every call of the profile module shares: the one lock, the cache of
// parsed files, the checks of names and values, and the step each write goes
// through (read the file fresh, edit its text, replace it atomically).
//
// Thread: any; ProfileLock serialises the module's calls, and the cache and
// ApplyProfileEdit are used only under it.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_text.h"

std::mutex& ProfileLock();
ProfileCache& ProfileFileCache();

// Whether a section name, a key name or a value can be written as it is: no
// line break, nothing that would read back as something else.
bool IsWritableProfileSection(std::string_view section);
bool IsWritableProfileKey(std::string_view key);
bool IsWritableProfileValue(std::string_view value);

// Under the lock. Reads the file at path fresh, lets edit change its text
// (edit returns whether it did) and replaces the file when it changed. False,
// with why, when the file cannot take it: it cannot be read, is read-only or
// too large, or its folder cannot be written.
bool ApplyProfileEdit(const std::string& path, std::string& why, const std::function<bool(ProfileText&)>& edit);

// Tells the installed failure handler (profile.h) that a write to path
// failed; called with the lock let go.
void TellProfileWriteFailure(const std::string& path, const std::string& why);
