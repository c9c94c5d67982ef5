// SPDX-License-Identifier: GPL-3.0-or-later
// The half of the Open command that the wave decks and the MIDI deck share:
// the Open dialog with a filter from the string table, and the opening of the
// chosen file under a deck's alias with the millisecond time format.
//
// Thread: UI thread only.
#pragma once

#include <string>

// The string table's filters for the Open dialog.
enum : unsigned {
  kWaveFileFilter = 1001,      // "Wave Files(*.wav)|*.wav|"
  kMidiFileFilter = 1002,      // "MIDI Files(*.mid; *.rmi)|*.mid;*.rmi|"
  kPlaylistFileFilter = 1003,  // "Playlists(*.m3u; *.m3u8)|*.m3u;*.m3u8|"
};

// The filter text of the string table with its separator (the text's last
// character) turned into NULs: pairs of description and patterns, ended by an
// empty string. Empty when the table has no such string.
std::string MediaFileFilter(unsigned filterStringId);

// Shows the Open dialog, owned by the main window, with the given filter; the
// chosen file must exist. True with its full path; false when the user
// cancelled or the dialog could not be shown.
bool ChooseMediaFile(unsigned filterStringId, std::string& path);
// The same with a filter list of the caller's (pairs ended by an empty string).
bool ChooseMediaFileOf(const std::string& filter, std::string& path);

// "open <path> type <deviceType> alias <alias>", then "set <alias> time format
// milliseconds". The path is quoted so that no name can change the command. A
// failure of either goes to the MCI error box and gives false; a failed time
// format leaves the alias open, so the caller's close still applies.
bool OpenMediaAlias(const std::string& path, const char* deviceType, const char* alias);
