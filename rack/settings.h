// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the configuration directory followed by "/jov.ini",
// built anew at every use. Cut to the buffer like every path the program builds.
#pragma once

#include <cstddef>

constexpr std::size_t kSettingsPathSize = 4200;

void BuildSettingsPath(char* buffer, std::size_t size);

// Reads a yes/no switch: the text, upper-cased, is exactly "YES".
bool ReadYesSwitch(const char* section, const char* key, const char* defaultValue);
