/*
 * Moves playlists between the list file, the scratch file and a new list file, using the section
 * readers and writers of list_sections. CopyListFileToScratch fills the scratch file, and
 * RewriteListFile later takes from it the sections of the names it is given, so a name not passed
 * in drops out of the result. The two problem functions only probe the file system and turn what
 * they find into text for the user.
 */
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

// The same folder as the list file, so the final move stays within one file system.
std::string NewListFilePath(PlaylistKind kind) { return ListFilePath(kind) + ".new"; }

}  // namespace

std::vector<std::string> CopyListFileToScratch(PlaylistKind kind) {
  const std::string list = ListFilePath(kind);
  const std::string scratch = ScratchFilePath(kind);
  // Removed first, so that sections of an earlier editing session can't survive beside the new
  // ones. When the list file has no names, the scratch file stays absent.
  DeleteProfileFile(scratch.c_str());
  const std::vector<std::string> names = ReadPlaylistNames(list);
  if (names.empty()) {
    return names;
  }
  const std::string current = ReadListValue(list, kSettingsSection, kCurrentPlaylistKey, kMissingEntry);
  if (current != kMissingEntry) {
    WritePrivateProfileString(kSettingsSection, kCurrentPlaylistKey, current.c_str(), scratch.c_str());
  }
  // The names are numbered afresh without gaps: entries 1 and 3 of the list file become 1 and 2
  // here.
  WritePlaylistNames(scratch, names);
  for (const std::string& name : names) {
    WriteListSection(scratch, name, ReadListSection(list, name));
  }
  return names;
}

bool RewriteListFile(PlaylistKind kind, const std::vector<std::string>& selected, const std::vector<std::string>& names,
                     const std::string& current, std::string& why) {
  const std::string scratch = ScratchFilePath(kind);
  const std::string built = NewListFilePath(kind);
  // Leftovers of an interrupted build would otherwise be mixed into this one, since the writes
  // below replace single sections and not the file.
  DeleteProfileFile(built.c_str());
  bool ok = true;
  if (!selected.empty()) {
    ok = WriteListSection(built, kCurrentListSection, selected);
  }
  if (ok && !names.empty()) {
    const std::string& chosen = current.empty() ? names.front() : current;
    ok = WritePrivateProfileString(kSettingsSection, kCurrentPlaylistKey, chosen.c_str(), built.c_str()) &&
         WritePlaylistNames(built, names);
    // Stops at the first section that can't be written; ok then keeps the incomplete file from
    // being moved over the list file.
    for (std::size_t i = 0; ok && i < names.size(); ++i) {
      ok = WriteListSection(built, names[i], ReadListSection(scratch, names[i]));
    }
  }
  if (ok) {
    ok = MoveProfileFile(built.c_str(), ListFilePath(kind).c_str());
  }
  if (!ok) {
    DeleteProfileFile(built.c_str());
    // The cause is looked for only after the failure. If the probe finds nothing, such as when the
    // disk is full, the general message is used.
    why = ListFileWriteProblem(kind);
    if (why.empty()) {
      why = ListFilePath(kind) + " could not be written";
    }
  }
  return ok;
}

std::string ListFileReadProblem(PlaylistKind kind) {
  const std::string list = ListFilePath(kind);
  struct stat info {};
  if (::stat(list.c_str(), &info) != 0) {
    // A list file that isn't there yet is no problem, just an empty start.
    return errno == ENOENT ? std::string() : list + " cannot be read: " + std::strerror(errno);
  }
  if (!S_ISREG(info.st_mode)) {
    return list + " is not a file";
  }
  // Really opening the file catches refusals that its mode bits don't show. O_NONBLOCK keeps the
  // open from waiting for a writer should the path have become a pipe since the stat.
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
    // AT_EACCESS asks with the effective user and group, the ones that count for a real write;
    // plain access() would use the real ones.
    return ::faccessat(AT_FDCWD, list.c_str(), W_OK, AT_EACCESS) == 0 ? std::string() : list + " is write-protected";
  }
  const std::string folder = fs::path(list).parent_path().string();
  // Reached only when there is no list file, so the folder must allow creating one. A folder that
  // doesn't exist is not reported here.
  if (::access(folder.c_str(), F_OK) == 0 && ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    return "the folder " + folder + " is write-protected";
  }
  return {};
}
