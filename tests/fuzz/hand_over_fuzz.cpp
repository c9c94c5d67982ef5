// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of the frames a later start sends the
// running copy (another process's bytes), and to the reader of Open's file list.
//
// Besides not crashing: a frame read is exactly the bytes it took, written
// again; a file list read holds only absolute, non-empty names, no more of
// them than allowed, and written again it is the payload it came from.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/hand_over_message.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckFileList(std::string_view payload) {
  std::vector<std::string> files;
  if (!DecodeFileList(payload, files)) {
    Check(files.empty());
    return;
  }
  Check(!files.empty() && files.size() <= kHandOverMaxFiles);
  for (const std::string& file : files) {
    Check(!file.empty() && file.front() == '/' && file.size() < PATH_MAX);
    Check(file.find('\0') == std::string::npos);
  }
  Check(EncodeFileList(files) == payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckFileList(bytes);

  std::string_view rest = bytes;
  for (int frames = 0; frames < 8 && !rest.empty(); ++frames) {
    HandOverMessage message;
    std::size_t used = 0;
    const HandOverDecode result = DecodeHandOver(rest, message, used);
    if (result != HandOverDecode::Ok) break;
    Check(used > 0 && used <= rest.size());
    Check(message.payload.size() <= kHandOverMaxPayload);
    Check(EncodeHandOver(message) == rest.substr(0, used));
    if (message.kind == HandOverKind::Open) CheckFileList(message.payload);
    rest.remove_prefix(used);
  }
  return 0;
}
