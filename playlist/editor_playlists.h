// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's box of stored playlists: choosing one, Save As and Delete.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

// The names in the box, in order, and the selected one ("" for none).
std::vector<std::string> PlaylistBoxNames(WindowHandle dialog);
std::string SelectedPlaylistName(WindowHandle dialog);
void FillPlaylistBox(WindowHandle dialog, const std::vector<std::string>& names);

void ChooseStoredPlaylist(WindowHandle dialog);  // a choice in the box
void DeleteStoredPlaylist(WindowHandle dialog);  // Delete
void SavePlaylistAs(WindowHandle dialog);        // Save As
