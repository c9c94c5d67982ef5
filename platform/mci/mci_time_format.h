// SPDX-License-Identifier: GPL-3.0-or-later
// Time formats of media control devices: their names in command strings, and
// their numbers in the MCI_SET record (MCI_FORMAT_* of mci.h).
//
// Thread: any; the table is constant.
#pragma once

#include <string_view>

enum class MciTimeFormat { Milliseconds, Samples, Bytes, Tmsf, Msf, Count };

// The format a name stands for ("milliseconds", "ms", "samples", "bytes", "tmsf",
// "msf"; letter case ignored); false for any other name.
bool ParseMciTimeFormat(std::string_view name, MciTimeFormat& format);

// The format a number of the MCI_SET record stands for; false for other numbers.
bool MciTimeFormatFromNumber(unsigned number, MciTimeFormat& format);

// The name "status ... time format" answers with.
const char* MciTimeFormatName(MciTimeFormat format);
