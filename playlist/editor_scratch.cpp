// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/editor_scratch.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/profile/profile.h"
#include "playlist/list_sections.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

// Moves stored playlists between the list file and the scratch file and finds out why a list file
// cannot be used. Both directions read the source through one snapshot and collect the target in a
// batch that starts empty, so nothing of the target's earlier content is carried over. The rewrite
// asks for the write problem only after it has failed, to word the reason.
std::vector<std::string> CopyListFileToScratch(PlaylistKind kind) {
  const ProfileSnapshot list(ListFilePath(kind));
  const std::string scratch = ScratchFilePath(kind);
  const std::vector<std::string> names = ReadPlaylistNames(list);
  if (names.empty()) {
    // Without names the scratch file is removed, so that sections of an earlier session are not
    // read back.
    DeleteProfileFile(scratch.c_str());
    return names;
  }
  // Thousands of lists go into the scratch file in one replacement of it.
  ProfileBatch copy(scratch);
  copy.StartEmpty();
  const std::string current = ReadListValue(list, kSettingsSection, kCurrentPlaylistKey, kMissingEntry);
  if (current != kMissingEntry) {
    copy.WriteString(kSettingsSection, kCurrentPlaylistKey, current.c_str());
  }
  WritePlaylistNames(copy, names);
  for (const std::string& name : names) {
    // Entries the read leaves out close up here: items 0 and 2 are written as 0 and 1 with a total
    // of 2.
    WriteListSection(copy, name, ReadListSection(list, name));
  }
  copy.Commit();
  return names;
}

bool RewriteListFile(PlaylistKind kind, const std::vector<std::string>& selected, const std::vector<std::string>& names,
                     const std::string& current, std::string& why) {
  const std::string list = ListFilePath(kind);
  bool ok = true;
  if (selected.empty() && names.empty()) {
    ok = DeleteProfileFile(list.c_str());
  } else {
    // Built anew and put in place in one step: a crash leaves the old file whole.
    const ProfileSnapshot scratch(ScratchFilePath(kind));
    ProfileBatch built(list);
    built.StartEmpty();
    if (!selected.empty()) {
      WriteListSection(built, kCurrentListSection, selected);
    }
    if (!names.empty()) {
      const std::string& chosen = current.empty() ? names.front() : current;
      built.WriteString(kSettingsSection, kCurrentPlaylistKey, chosen.c_str());
      WritePlaylistNames(built, names);
      for (const std::string& name : names) {
        WriteListSection(built, name, ReadListSection(scratch, name));
      }
    }
    ok = built.Commit();
  }
  if (!ok) {
    why = ListFileWriteProblem(kind);
    if (why.empty()) {
      why = list + " could not be written";
    }
  }
  return ok;
}

std::string ListFileReadProblem(PlaylistKind kind) {
  const std::string list = ListFilePath(kind);
  struct stat info {};
  if (::stat(list.c_str(), &info) != 0) {
    // Only a missing file counts as no problem; a folder that may not be searched, for one, is
    // reported.
    return errno == ENOENT ? std::string() : list + " cannot be read: " + std::strerror(errno);
  }
  if (!S_ISREG(info.st_mode)) {
    return list + " is not a file";
  }
  // Opening tries the read permission for real. O_NONBLOCK keeps the call from hanging should a
  // pipe take the file's place after the stat.
  const int fd = ::open(list.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return list + " cannot be read: " + std::strerror(errno);
  }
  ::close(fd);
  return {};
}

std::string ListFileWriteProblem(PlaylistKind kind) {
  const std::string list = ListFilePath(kind);
  if (::access(list.c_str(), F_OK) == 0) {
    // AT_EACCESS tests the effective user, whose rights a write would use; plain access tests the
    // real one.
    return ::faccessat(AT_FDCWD, list.c_str(), W_OK, AT_EACCESS) == 0 ? std::string() : list + " is write-protected";
  }
  const std::string folder = fs::path(list).parent_path().string();
  if (::access(folder.c_str(), F_OK) == 0 && ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    return "the folder " + folder + " is write-protected";
  }
  return {};
}
