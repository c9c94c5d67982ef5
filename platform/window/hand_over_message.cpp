// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/hand_over_message.h"

#include <climits>

namespace {

constexpr std::string_view kMark = "JOV3";
// Mark, version, kind and length: the version is at byte 4, the kind at byte 5, the length at
// bytes 6 to 9.
constexpr std::size_t kHeaderBytes = 4 + 1 + 1 + 4;

bool KnownKind(std::uint8_t kind) {
  for (const HandOverKind known : {HandOverKind::Show, HandOverKind::Open, HandOverKind::Shown, HandOverKind::Opened}) {
    if (kind == static_cast<std::uint8_t>(known)) return true;
  }
  return false;
}

}  // namespace

std::string EncodeHandOver(const HandOverMessage& message) {
  std::string frame(kMark);
  frame.push_back(static_cast<char>(kHandOverVersion));
  frame.push_back(static_cast<char>(message.kind));
  const auto length = static_cast<std::uint32_t>(message.payload.size());
  // A length of 300 (0x12C) goes out as the bytes 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
  frame += message.payload;
  return frame;
}

// Writes message and used only on Ok. On NeedMore the caller calls again with the same bytes and
// more after them.
HandOverDecode DecodeHandOver(std::string_view bytes, HandOverMessage& message, std::size_t& used) {
  // A wrong start is told as soon as it is seen, not after a header's worth.
  const std::size_t seen = bytes.size() < kMark.size() ? bytes.size() : kMark.size();
  // "JO" passes and waits for more, while "JX" is refused at its second byte.
  if (bytes.substr(0, seen) != kMark.substr(0, seen)) return HandOverDecode::Bad;
  if (bytes.size() > 4 && static_cast<std::uint8_t>(bytes[4]) != kHandOverVersion) return HandOverDecode::Bad;
  if (bytes.size() > 5 && !KnownKind(static_cast<std::uint8_t>(bytes[5]))) return HandOverDecode::Bad;
  if (bytes.size() < kHeaderBytes) return HandOverDecode::NeedMore;
  std::uint32_t length = 0;
  for (std::size_t i = 6; i < kHeaderBytes; ++i) length = (length << 8) | static_cast<std::uint8_t>(bytes[i]);
  // Checked before waiting for the payload, so an oversized claim is refused from the header
  // alone.
  if (length > kHandOverMaxPayload) return HandOverDecode::Bad;
  if (bytes.size() < kHeaderBytes + length) return HandOverDecode::NeedMore;
  message.kind = static_cast<HandOverKind>(static_cast<std::uint8_t>(bytes[5]));
  message.payload.assign(bytes.substr(kHeaderBytes, length));
  used = kHeaderBytes + length;
  return HandOverDecode::Ok;
}

// An empty list gives an empty payload, which DecodeFileList refuses.
std::string EncodeFileList(const std::vector<std::string>& files) {
  std::string payload;
  for (const std::string& file : files) {
    payload += file;
    payload.push_back('\0');
  }
  return payload;
}

bool DecodeFileList(std::string_view payload, std::vector<std::string>& files) {
  files.clear();
  // The final NUL guarantees that each find below succeeds, so end is never npos.
  if (payload.empty() || payload.back() != '\0') return false;
  std::size_t start = 0;
  while (start < payload.size()) {
    const std::size_t end = payload.find('\0', start);
    const std::string_view file = payload.substr(start, end - start);
    // The count is tested before adding, so the 64th path is accepted and a 65th refuses the whole
    // list. Clearing files leaves the caller no partial result.
    if (file.empty() || file.front() != '/' || file.size() >= PATH_MAX || files.size() == kHandOverMaxFiles) {
      files.clear();
      return false;
    }
    files.emplace_back(file);
    start = end + 1;
  }
  return true;
}
