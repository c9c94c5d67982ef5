// SPDX-License-Identifier: GPL-3.0-or-later
// The program list editor ("Edit Program List", dialog 143), the title
// editor ("Edit Title", 233) and the track description dialog ("Edit Track
// Description", 234): modal and nested in that order, they shape the program
// order of the disc in the drive and name the disc and its tracks in the
// disc title file.
//
// The editors keep the identity and track count of the disc they were opened
// for. The player goes on under them, so the disc may leave the drive (or
// another come in) before they close: their titles are then still saved for
// the disc they were typed for, and the program order of another disc is
// never replaced.
//
// Thread: UI thread.
#pragma once

#include <cstdint>

#include "cd/cd_player.h"
#include "cd/editor_rows.h"
#include "cd/title_work_buffer.h"
#include "platform/core/types.h"

// The controls of the three dialogs.
enum : unsigned {
  kAvailableList = 1000,
  kSelectedList = 1001,
  kAddButton = 1002,
  kRemoveButton = 1003,
  kUpButton = 1004,
  kDownButton = 1005,
  kProgramButton = 1006,
  kAvailableLabel = 1007,
  kAvailableTotal = 1008,
  kSelectedTotal = 1009,
  kEditTitleButton = 1018,
  kTitleField = 1019,
  kTrackList = 1020,
  kDescriptionField = 1021,
  kTrackLabel = 1022,
  kTitleLabel = 1023,
  // The "Selected Tracks:" label has no identifier of its own.
  kSelectedLabel = 65535,
};

enum : unsigned {
  kProgramListDialog = 143,
  kTitleDialog = 233,
  kTrackDescriptionDialog = 234,
};

// The most entries the program list editor makes.
inline constexpr int kMaxProgramEntries = 40;

// What the three dialogs share while the program list editor is open.
struct TitleEditorState {
  char discId[32] = "";
  int trackCount = 0;
  int known = 0;                       // the disc's section counts: discKnown at the start, set by a title save
  int dataTrack[kMaxTracks + 1] = {};  // by track number: 1 for a track of data, which no program plays
  int selectedCount = 0;
  TrackTotal available;
  TrackTotal selected;
  int allocFailed = 0;
  int titleSaved = 0;
  int trackSaved = 0;
  int editedTrack = 0;
  TitleWorkBuffer buffer;
};

extern TitleEditorState TitleEditors;

// Runs the program list editor over owner for the disc in the drive.
void RunProgramListEditor(WindowHandle owner);

std::intptr_t ProgramListEditorProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
std::intptr_t TitleEditorProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
std::intptr_t TrackDescriptionProc(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
