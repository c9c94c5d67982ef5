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

// The file a write must replace: the target of a symbolic link at path (so
// the link survives the write), or path itself.
std::string ProfileWriteTarget(const std::string& path);
