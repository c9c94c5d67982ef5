// The messages a later start sends the running copy, and the copy's answer.
//
// One message is one frame: the mark "JOV3", a version byte, a kind byte, the
// payload's length (4 bytes, most significant first) and the payload. Version
// 1 has one kind, Show (bring the window to the front, no payload), and the
// answer Shown. A later kind (file names to open, say) is a new kind with its
// payload; a copy answers no kind or version it does not know, so the sender
// can tell and start on its own.
//
// Thread: any; pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint8_t kHandOverVersion = 1;
// A payload longer than this is no message of ours.
inline constexpr std::uint32_t kHandOverMaxPayload = 1u << 20;

enum class HandOverKind : std::uint8_t {
  Show = 1,
  Shown = 0x81,  // the answer to Show
};

struct HandOverMessage {
  HandOverKind kind = HandOverKind::Show;
  std::string payload;
};

std::string EncodeHandOver(const HandOverMessage& message);

enum class HandOverDecode {
  NeedMore,  // bytes holds the start of a frame
  Ok,        // message holds the first frame; used says how many bytes it took
  Bad,       // not a frame of ours (wrong mark, version, kind, or too long)
};

HandOverDecode DecodeHandOver(std::string_view bytes, HandOverMessage& message, std::size_t& used);
