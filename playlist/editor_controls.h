// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the playlist editor's template (1536) that the editor
// runs itself, and those of the Playlist Name dialog (270).
#pragma once

#include "platform/window/controls.h"

enum : unsigned {
  kPlaylistEditorDialog = 1536,
  kPlaylistNameDialog = 270,
};

enum EditorControl : unsigned {
  kEditorOk = IDOK,
  kEditorCancel = IDCANCEL,
  kSelectedList = 1001,
  kAddButton = 1036,
  kPlayButton = 1039,
  kPlaylistLabel = 1045,
  kPlaylistBox = 1046,
  kDeleteButton = 1047,
  kRemoveButton = 1048,
  kSaveAsButton = 1049,
  kAddAllButton = 1053,
  kClearAllButton = 1054,
  kNameEdit = 1050,
};

// The two texts of the Play button.
inline constexpr char kPlayText[] = "&Play";
inline constexpr char kStopText[] = "Sto&p";
