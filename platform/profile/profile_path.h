// SPDX-License-Identifier: GPL-3.0-or-later
// Where a profile file name leads.
//
// Thread: any.
#pragma once

#include <string>

// The path a caller's file name stands for: a name without any '/' lives in
// the configuration directory, anything else is used as is. Returns "" for a
// null or empty name, ".", "..", or a path ending in '/'.
std::string ResolveProfilePath(const char* file);

// True when the file at path sits directly in the configuration directory,
// the one directory a write may create.
bool InConfigDirectory(const std::string& path);

// The file a write must replace: the end of the chain of symbolic links at
// path, also when that file does not exist yet (so the link survives the
// write and the file is made where it points), or path itself. False, with
// why, for links that go round in a circle.
bool ProfileWriteTarget(const std::string& path, std::string& target, std::string& why);
