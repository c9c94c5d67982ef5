// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/cd_time.h"

#include <algorithm>
#include <cstdio>

#include "platform/mci/mci_errors.h"

namespace {

// Turns sector numbers into the text replies of the time formats, and parsed values back into
// sectors. Msf splits a sector count for both positions and lengths, and Field lets missing
// trailing fields count as zero. The lead-in added to an msf position on output is taken off again
// on input.
constexpr std::uint64_t kPerSecond = kCdSectorsPerSecond;

// 8000 sectors are 106 seconds and 50 frames, so "01:46:50". Minutes are not carried into hours
// and may need more than two digits.
std::string Msf(std::uint64_t sectors) {
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(sectors / kPerSecond / 60),
                static_cast<unsigned long long>(sectors / kPerSecond % 60),
                static_cast<unsigned long long>(sectors % kPerSecond));
  return text;
}

std::uint64_t Field(const MciValue& value, unsigned index) {
  return index < value.fieldCount ? value.fields[index] : 0;
}

}  // namespace

std::string FormatCdPosition(MciTimeFormat format, const CdToc& toc, std::int32_t sector) {
  switch (format) {
    case MciTimeFormat::Tmsf: {
      const CdTrack& track = toc.TrackAt(sector);
      // TrackAt gives the first track for a sector that lies before it, so the difference can be
      // negative.
      const auto offset = static_cast<std::uint64_t>(std::max(0, sector - track.start));
      char text[16];
      std::snprintf(text, sizeof text, "%02u:", track.number);
      return text + Msf(offset);
    }
    case MciTimeFormat::Msf:
      return Msf(static_cast<std::uint64_t>(std::max(0, sector + kCdLeadInSectors)));
    default:
      // Multiplying first keeps the milliseconds: 100 sectors give 1333, where dividing first
      // would give 1000.
      return std::to_string(static_cast<std::uint64_t>(std::max(0, sector)) * 1000 / kPerSecond);
  }
}

std::string FormatCdLength(MciTimeFormat format, std::uint32_t sectors) {
  if (format == MciTimeFormat::Tmsf || format == MciTimeFormat::Msf) return Msf(sectors);
  return std::to_string(std::uint64_t{sectors} * 1000 / kPerSecond);
}

unsigned ParseCdPosition(MciTimeFormat format, const CdToc& toc, const MciValue& value, std::int32_t& sector) {
  if (value.fieldCount < 1) return MCIERR_BAD_NUMBER;
  std::uint64_t place = 0;  // sectors from the start of the program area
  switch (format) {
    case MciTimeFormat::Tmsf: {
      const CdTrack* track = toc.Find(static_cast<unsigned>(value.fields[0]));
      if (track == nullptr || Field(value, 2) >= 60 || Field(value, 3) >= kPerSecond) return MCIERR_OUT_OF_RANGE;
      const std::uint64_t offset = (Field(value, 1) * 60 + Field(value, 2)) * kPerSecond + Field(value, 3);
      const auto length = static_cast<std::uint64_t>(toc.End(track->number) - track->start);
      // In a track of 3000 sectors starting at 1000, a time of 50 seconds is 3750 sectors; it is
      // cut to 3000 and names sector 4000.
      sector = track->start + static_cast<std::int32_t>(std::min(offset, length));
      return 0;
    }
    case MciTimeFormat::Msf: {
      if (value.fieldCount > 3) return MCIERR_BAD_NUMBER;
      if (Field(value, 1) >= 60 || Field(value, 2) >= kPerSecond) return MCIERR_OUT_OF_RANGE;
      const std::uint64_t address = (Field(value, 0) * 60 + Field(value, 1)) * kPerSecond + Field(value, 2);
      // 00:02:10 is address 160 and so place 10. Addresses inside the lead-in become 0, since the
      // unsigned subtraction would wrap.
      place = address < static_cast<std::uint64_t>(kCdLeadInSectors) ? 0 : address - kCdLeadInSectors;
      break;
    }
    default:
      if (value.fieldCount != 1) return MCIERR_BAD_NUMBER;
      place = Field(value, 0) * kPerSecond / 1000;
      break;
  }
  // Compared in 64 bits before the cast below, so a huge value is refused rather than truncated.
  // The lead-out itself is accepted.
  if (place > static_cast<std::uint64_t>(toc.leadout)) return MCIERR_OUT_OF_RANGE;
  sector = std::max(toc.Start(), static_cast<std::int32_t>(place));
  return 0;
}
