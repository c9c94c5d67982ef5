// SPDX-License-Identifier: GPL-3.0-or-later
// The messages a later start sends the running copy, and the copy's answer.
//
// One message is one frame: the mark "JOV3", a version byte, a kind byte, the
// payload's length (4 bytes, most significant first) and the payload. Version
// 1 has two kinds: Show (bring the window to the front, no payload), answered
// by Shown; and Open (bring it to the front and open files), answered by
// Opened once the copy has taken the files, whose payload is the file list:
// each file's absolute path followed by a NUL byte. A later request is a new
// kind with its payload; a copy answers no kind or version it does not know,
// so the sender can tell and start on its own.
//
// Thread: any; pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint8_t kHandOverVersion = 1;
// A payload longer than this is no message of ours.
inline constexpr std::uint32_t kHandOverMaxPayload = 1u << 20;

enum class HandOverKind : std::uint8_t {
  Show = 1,
  Open = 2,
  Shown = 0x81,   // the answer to Show
  Opened = 0x82,  // the answer to Open
};

// More files than this in one Open is no message of ours.
inline constexpr std::size_t kHandOverMaxFiles = 64;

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

// The payload of Open.
std::string EncodeFileList(const std::vector<std::string>& files);
// False for a payload that is no file list of ours: no file, more than
// kHandOverMaxFiles, a path that is not absolute or longer than PATH_MAX, or
// bytes after the last NUL. The files come from another process: they are
// only ever names of files to open.
bool DecodeFileList(std::string_view payload, std::vector<std::string>& files);
