// SPDX-License-Identifier: GPL-3.0-or-later
// Many changes to one profile file in one replacement of it: one read, every
// change in the order given, one atomic replace. A caller that writes more
// than one key or section in a row gathers them here, so the file is read,
// parsed and flushed to disk once instead of once for each, and a reader
// sees all the changes or none.
//
// The file and the changes follow profile.h: a name without '/' lives in the
// configuration directory; each change has the meaning of the write call it
// is named after.
//
// Thread: a batch is used by one thread; Commit takes the module's lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ProfileBatch {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  explicit ProfileBatch(std::string file);

  // The file is built anew: what it held goes, and the changes start from an
  // empty file, as a new file would (LF line endings); its mode and owner
  // are kept.
  void StartEmpty();
  // As WritePrivateProfileString: a null value deletes the key, a null key
  // the section.
  void WriteString(const char* section, const char* key, const char* value);
  // As WritePrivateProfileSection: the section holds exactly these entries.
  void WriteSection(const char* section, const Entries& entries);

  // Applies every change in one replacement of the file. False, with nothing
  // changed, when a change was refused (a name or value WritePrivateProfileString
  // would refuse) or the file cannot take them; the latter is told to the
  // write failure handler as a single write's failure is. A batch is
  // committed once.
  bool Commit();

 private:
  enum class Kind { SetKey, DeleteKey, DeleteSection, ReplaceSection };
  struct Change {
    Kind kind;
    std::string section;
    std::string key;
    std::string value;
    Entries entries;
  };

  std::string file_;
  bool startEmpty_ = false;
  bool refused_ = false;
  std::vector<Change> changes_;
};
