// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reading of other players' M3U lists, as a
// list from anywhere may hold anything.
//
// Besides not crashing, every entry is either kept or counted as left out,
// and a kept one is a whole, absolute path of the deck's kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playlist/m3u_list.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const PlaylistKind kind : {PlaylistKind::Wave, PlaylistKind::Midi}) {
    const M3uList list = ParseM3uList(bytes, "/nonexistent/lists", kind);
    Check(list.skipped >= 0);
    for (const std::string& path : list.paths) {
      Check(!path.empty() && path.front() == '/');
      Check(path.find('\0') == std::string::npos);
      Check(HasPlaylistKindExtension(kind, path));
    }
  }
  return 0;
}
