// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary recovery files to the start-up's recovery of unsaved takes:
// the input's first line is the format part of the file's name
// ("44100-16-2"), the rest the file's bytes, as a crash may leave anything.
//
// Besides not crashing, a take it makes is a WAV whose header tells exactly
// the whole frames it holds, and the recovery file is gone; nothing else is
// made.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/media/recovery_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  return names;
}

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/jov300-recovery-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string::npos || newline > 64) return 0;
  const std::string token = input.substr(0, newline);
  if (token.find_first_of(std::string("/\0", 2)) != std::string::npos) return 0;
  const std::string& folder = Folder();
  for (const std::string& name : Names(folder)) unlink((folder + "/" + name).c_str());
  const std::string name = "unsaved-" + token + "-fuzz00.wav";
  std::ofstream(folder + "/" + name, std::ios::binary)
      .write(input.data() + newline + 1, static_cast<std::streamsize>(size - newline - 1));

  const std::vector<std::string> made = RecoverTakes(folder);
  Check(made.size() <= 1);
  const std::vector<std::string> left = Names(folder);
  if (made.empty()) {
    Check(left.size() <= 1);  // left as it was, or removed as holding no sound
    return 0;
  }
  Check(left.size() == 1 && left[0] != name);
  std::ifstream in(made[0], std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Check(wav.size() > 44 && wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 4, "WAVE") == 0);
  Check(Le32(wav, 4) == wav.size() - 8 && wav.compare(36, 4, "data") == 0 && Le32(wav, 40) == wav.size() - 44);
  const unsigned align = static_cast<unsigned char>(wav[32]) | static_cast<unsigned char>(wav[33]) << 8;
  Check(align > 0 && (wav.size() - 44) % align == 0);
  return 0;
}
