// SPDX-License-Identifier: GPL-3.0-or-later
// Positions and lengths of a disc in the time formats of the cdaudio device.
//
// - tmsf: track:minutes:seconds:frames, the time counted from the track's
//   start. A time past the track's end means the track's end, so the end of
//   a track can be named from a length read to the second only.
// - msf: minutes:seconds:frames of the sector's address, which counts the
//   two-second lead-in before the program area, as drives do (the first
//   track's start reads 00:02:00).
// - milliseconds: from the start of the program area.
// Replies have two digits a field at least; frames are 1/75 s.
//
// Thread: any; pure functions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mci/mci_command.h"
#include "platform/mci/mci_time_format.h"
#include "platform/media/cd_toc.h"

inline constexpr std::int32_t kCdLeadInSectors = 150;

std::string FormatCdPosition(MciTimeFormat format, const CdToc& toc, std::int32_t sector);

// A length: mm:ss:ff in tmsf and msf, a decimal number of milliseconds otherwise.
std::string FormatCdLength(MciTimeFormat format, std::uint32_t sectors);

// The sector value names: 0, MCIERR_BAD_NUMBER for a value of the wrong shape,
// MCIERR_OUT_OF_RANGE for a track that is not on the disc, seconds of 60 or
// more, frames of 75 or more, or a place past the lead-out. A place before the
// first track counts as the first track's start.
unsigned ParseCdPosition(MciTimeFormat format, const CdToc& toc, const MciValue& value, std::int32_t& sector);
