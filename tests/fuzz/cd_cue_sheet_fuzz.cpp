// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the cue sheet parser: any bytes must parse or be refused
// without fault; a sheet that parses must hold what its reader relies on, and
// the plain sheet written from a sheet of raw sectors must read back as the
// same tracks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/legacy_text.h"
#include "platform/media/cd_cue_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CueSheet sheet;
  std::string error;
  if (!ParseCueSheet(text, sheet, error)) {
    if (error.empty() || !sheet.tracks.empty()) __builtin_trap();
    return 0;
  }
  if (sheet.file.empty() || sheet.files.empty() || sheet.files.front() != sheet.file || sheet.tracks.empty() ||
      sheet.tracks.size() > kCueMaxTracks || (!sheet.soundFiles && sheet.files.size() != 1)) {
    __builtin_trap();
  }
  if (!IsUtf8(sheet.title) || !IsUtf8(sheet.performer)) __builtin_trap();
  for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
    const CueTrack& track = sheet.tracks[i];
    if (!IsUtf8(track.title) || !IsUtf8(track.performer)) __builtin_trap();
    if (track.number < 1 || track.number > kCueMaxTracks || track.mode >= CueTrackMode::Count) __builtin_trap();
    if (track.file >= sheet.files.size() || track.index0File > track.file) __builtin_trap();
    if (sheet.soundFiles && track.mode != CueTrackMode::Audio) __builtin_trap();
    if (track.hasIndex0 && track.index0File == track.file && track.index0 > track.start) __builtin_trap();
    if (i > 0) {
      const CueTrack& before = sheet.tracks[i - 1];
      if (track.number != before.number + 1 || track.file < before.file ||
          (track.file == before.file && track.start <= before.start)) {
        __builtin_trap();
      }
    }
  }
  // The plain sheet is one of raw sectors.
  if (sheet.soundFiles) return 0;

  CueSheet again;
  if (!ParseCueSheet(WriteCueSheet(sheet, "disc.bin"), again, error) || again.file != "disc.bin" ||
      again.byteOrder != CueByteOrder::LittleEndian || again.tracks.size() != sheet.tracks.size()) {
    __builtin_trap();
  }
  for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
    if (again.tracks[i].number != sheet.tracks[i].number || again.tracks[i].mode != sheet.tracks[i].mode ||
        again.tracks[i].start != sheet.tracks[i].start) {
      __builtin_trap();
    }
  }
  return 0;
}
