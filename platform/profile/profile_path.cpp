// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_path.h"

#include <filesystem>
#include <string_view>

#include "platform/core/config_dir.h"
#include "platform/core/write_target.h"

namespace {

// Turns a caller's file name into a path, tells whether a path lies directly in the configuration
// directory, and finds the file a write replaces. The directory comparison is purely textual, so
// neither directory has to exist.
std::string NormalDirectory(std::string_view dir) {
  std::string normal = std::filesystem::path(dir).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

std::string ResolveProfilePath(const char* file) {
  if (file == nullptr) return {};
  const std::string_view name(file);
  if (name.empty() || name == "." || name == ".." || name.back() == '/') return {};
  if (name.find('/') == std::string_view::npos) return ConfigDirectory() + "/" + std::string(name);
  if (name.ends_with("/.") || name.ends_with("/..")) return {};
  return std::string(name);
}

bool InConfigDirectory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  // With the slash at 0 the parent is "/", so that one character is kept. For "/a/./b/x" the
  // parent "/a/./b" normalises to "/a/b".
  return NormalDirectory(std::string_view(path).substr(0, slash == 0 ? 1 : slash)) ==
         NormalDirectory(ConfigDirectory());
}

bool ProfileWriteTarget(const std::string& path, std::string& target, std::string& why) {
  return ResolveWriteTarget(path, target, why);
}
