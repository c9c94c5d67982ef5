// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_time_format.h"

#include <cassert>
#include <cstddef>
#include <iterator>

#include "platform/mci/mci.h"
#include "platform/mci/mci_text.h"

namespace {

// One constant table serves the lookups in both directions: a name or a number is found by
// scanning the rows, while a format indexes its row directly.
struct TimeFormatRow {
  MciTimeFormat format;
  const char* name;       // the name status answers with
  const char* shortName;  // another name the set command accepts, or nullptr
  unsigned number;        // MCI_FORMAT_* of the MCI_SET record
};

// Rows must stand in the order of the enum, because MciTimeFormatName uses the format as an index:
// Tmsf is 3 and has to find the fourth row.
static constexpr TimeFormatRow kTimeFormats[] = {
    {MciTimeFormat::Milliseconds, "milliseconds", "ms", MCI_FORMAT_MILLISECONDS},
    {MciTimeFormat::Samples, "samples", nullptr, MCI_FORMAT_SAMPLES},
    {MciTimeFormat::Bytes, "bytes", nullptr, MCI_FORMAT_BYTES},
    {MciTimeFormat::Tmsf, "tmsf", nullptr, MCI_FORMAT_TMSF},
    {MciTimeFormat::Msf, "msf", nullptr, MCI_FORMAT_MSF},
};
// Catches a format added without a row, but not rows in the wrong order.
static_assert(std::size(kTimeFormats) == static_cast<std::size_t>(MciTimeFormat::Count));

}  // namespace

bool ParseMciTimeFormat(std::string_view name, MciTimeFormat& format) {
  for (const TimeFormatRow& row : kTimeFormats) {
    // The null test comes first, since a string_view must not be made from a null pointer.
    if (EqualsIgnoringCase(name, row.name) || (row.shortName != nullptr && EqualsIgnoringCase(name, row.shortName))) {
      format = row.format;
      return true;
    }
  }
  return false;
}

bool MciTimeFormatFromNumber(unsigned number, MciTimeFormat& format) {
  for (const TimeFormatRow& row : kTimeFormats) {
    if (row.number == number) {
      format = row.format;
      return true;
    }
  }
  return false;
}

const char* MciTimeFormatName(MciTimeFormat format) {
  assert(format < MciTimeFormat::Count);
  return kTimeFormats[static_cast<std::size_t>(format)].name;
}
