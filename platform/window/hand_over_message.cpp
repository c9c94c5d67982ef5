#include "platform/window/hand_over_message.h"

namespace {

constexpr std::string_view kMark = "JOV3";
constexpr std::size_t kHeaderBytes = 4 + 1 + 1 + 4;

bool KnownKind(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(HandOverKind::Show) || kind == static_cast<std::uint8_t>(HandOverKind::Shown);
}

}  // namespace

std::string EncodeHandOver(const HandOverMessage& message) {
  std::string frame(kMark);
  frame.push_back(static_cast<char>(kHandOverVersion));
  frame.push_back(static_cast<char>(message.kind));
  const auto length = static_cast<std::uint32_t>(message.payload.size());
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
  frame += message.payload;
  return frame;
}

HandOverDecode DecodeHandOver(std::string_view bytes, HandOverMessage& message, std::size_t& used) {
  // A wrong start is told as soon as it is seen, not after a header's worth.
  const std::size_t seen = bytes.size() < kMark.size() ? bytes.size() : kMark.size();
  if (bytes.substr(0, seen) != kMark.substr(0, seen)) return HandOverDecode::Bad;
  if (bytes.size() > 4 && static_cast<std::uint8_t>(bytes[4]) != kHandOverVersion) return HandOverDecode::Bad;
  if (bytes.size() > 5 && !KnownKind(static_cast<std::uint8_t>(bytes[5]))) return HandOverDecode::Bad;
  if (bytes.size() < kHeaderBytes) return HandOverDecode::NeedMore;
  std::uint32_t length = 0;
  for (std::size_t i = 6; i < kHeaderBytes; ++i) length = (length << 8) | static_cast<std::uint8_t>(bytes[i]);
  if (length > kHandOverMaxPayload) return HandOverDecode::Bad;
  if (bytes.size() < kHeaderBytes + length) return HandOverDecode::NeedMore;
  message.kind = static_cast<HandOverKind>(static_cast<std::uint8_t>(bytes[5]));
  message.payload.assign(bytes.substr(kHeaderBytes, length));
  used = kHeaderBytes + length;
  return HandOverDecode::Ok;
}
