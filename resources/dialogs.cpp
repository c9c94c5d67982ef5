// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates, in dialog units, one table per dialog.
#include "resources/resource_tables.h"

namespace {

// The Attribute dialog: format of a new recording.
const DialogItem kAttributeItems[] = {
    {DialogItemKind::GroupBox, kNoControlId, "Sampling Rate", 7, 8, 79, 99, 0},
    {DialogItemKind::RadioButton, 1009, "11.025 KHz", 13, 24, 54, 10, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::RadioButton, 1010, "22.05 KHZ", 13, 39, 54, 10, 0},
    {DialogItemKind::RadioButton, 1011, "44.1 KHz", 13, 54, 54, 10, 0},
    {DialogItemKind::RadioButton, 1012, "User Define:", 13, 69, 54, 10, 0},
    {DialogItemKind::Edit, 1013, "", 23, 87, 34, 13, ES_AUTOHSCROLL | DS_TABSTOP | DS_GROUP},
    {DialogItemKind::Static, kNoControlId, "KHz", 64, 88, 16, 9, 0},
    {DialogItemKind::GroupBox, kNoControlId, "Sample Size", 93, 8, 58, 48, 0},
    {DialogItemKind::RadioButton, 1014, "8-Bits", 105, 26, 34, 8, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::RadioButton, 1015, "16-Bits", 105, 40, 34, 8, 0},
    {DialogItemKind::GroupBox, kNoControlId, "Channnels", 93, 62, 58, 45, 0},
    {DialogItemKind::RadioButton, 1016, "Mono", 105, 78, 35, 8, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::RadioButton, 1017, "Stereo", 105, 93, 35, 8, 0},
    {DialogItemKind::DefPushButton, 1, "OK", 21, 116, 50, 14, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 91, 116, 50, 14, DS_TABSTOP},
};

// Record input with a multiplexer: one source.
const DialogItem kRecordInputMuxItems[] = {
    {DialogItemKind::GroupBox, kNoControlId, "Input", 16, 2, 72, 80, 0},
    {DialogItemKind::AutoRadioButton, 1024, "Line-In", 25, 20, 40, 10, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::AutoRadioButton, 1025, "Mixer Out", 25, 35, 51, 10, 0},
    {DialogItemKind::AutoRadioButton, 1026, "Audio CD", 25, 50, 46, 10, 0},
    {DialogItemKind::AutoRadioButton, 1027, "MIC", 25, 65, 30, 10, 0},
    {DialogItemKind::DefPushButton, 1, "OK", 15, 90, 34, 11, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 54, 90, 34, 11, DS_TABSTOP},
};

// Record input with a mixer-type list: several sources.
const DialogItem kRecordInputListItems[] = {
    {DialogItemKind::GroupBox, kNoControlId, "Input", 17, 5, 59, 74, 0},
    {DialogItemKind::AutoCheckBox, 1028, "Line-In", 27, 23, 37, 10, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::AutoCheckBox, 1029, "MIDI", 27, 36, 29, 10, DS_TABSTOP},
    {DialogItemKind::AutoCheckBox, 1030, "Audio CD", 27, 49, 43, 10, DS_TABSTOP},
    {DialogItemKind::AutoCheckBox, 1031, "MIC", 27, 62, 29, 9, DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 10, 84, 34, 11, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 50, 84, 34, 11, DS_TABSTOP},
};

// Sound enhancement: the surround form and the KSound four-level form.
const DialogItem kSurroundItems[] = {
    {DialogItemKind::DefPushButton, 1, "OK", 8, 110, 30, 12, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 50, 110, 30, 12, DS_TABSTOP},
    {DialogItemKind::GroupBox, kNoControlId, "Select", 16, 14, 59, 87, 0},
    {DialogItemKind::AutoRadioButton, 1032, "Minimum", 24, 30, 43, 10, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::AutoRadioButton, 1033, "Medium", 24, 45, 45, 10, 0},
    {DialogItemKind::AutoRadioButton, 1034, "Maximum", 24, 60, 45, 10, 0},
    {DialogItemKind::AutoRadioButton, 1035, "Bypass", 24, 75, 45, 10, 0},
};

// Sound enhancement: the 3D form and the KSound switch form.
const DialogItem kThreeDItems[] = {
    {DialogItemKind::DefPushButton, 1, "OK", 12, 47, 35, 14, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 56, 46, 35, 14, DS_TABSTOP},
    {DialogItemKind::AutoCheckBox, 1055, "Turn 3D Sound On", 13, 17, 90, 10, DS_GROUP | DS_TABSTOP},
};

// The CD player's program list editor.
const DialogItem kProgramListItems[] = {
    {DialogItemKind::Static, 1023, "Title :", 11, 6, 231, 10, 0},
    {DialogItemKind::Static, 1007, "Available Tracks:", 11, 19, 70, 8, 0},
    {DialogItemKind::ListBox, 1000, "", 11, 32, 79, 97, LBS_MULTIPLESEL | LBS_NOTIFY | LBS_SCROLLBARS | DS_TABSTOP},
    {DialogItemKind::Static, kNoControlId, "Selected Tracks:", 164, 18, 70, 8, 0},
    {DialogItemKind::ListBox, 1001, "", 164, 32, 79, 97, LBS_MULTIPLESEL | LBS_NOTIFY | LBS_SCROLLBARS | DS_TABSTOP},
    {DialogItemKind::PushButton, 1002, "Add->", 106, 36, 42, 15, DS_TABSTOP},
    {DialogItemKind::PushButton, 1003, "<-Remove", 106, 60, 42, 15, DS_TABSTOP},
    {DialogItemKind::PushButton, 1004, "Up", 106, 86, 42, 15, DS_TABSTOP},
    {DialogItemKind::PushButton, 1005, "Down", 106, 110, 42, 15, DS_TABSTOP},
    {DialogItemKind::Static, 1008, "Total:", 20, 135, 70, 8, 0},
    {DialogItemKind::Static, 1009, "Total:", 165, 135, 70, 8, 0},
    {DialogItemKind::PushButton, 1018, "Edit Title", 16, 148, 50, 14, DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 73, 148, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 130, 148, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1006, "Program", 187, 148, 50, 14, DS_TABSTOP},
};

// The CD player's title editor: the disc's title and its tracks.
const DialogItem kEditTitleItems[] = {
    {DialogItemKind::Static, kNoControlId, "Title:", 15, 13, 19, 10, 0},
    {DialogItemKind::Edit, 1019, "", 39, 12, 174, 12, ES_AUTOHSCROLL | DS_TABSTOP},
    {DialogItemKind::Static, kNoControlId, "Tracks:", 15, 33, 35, 8, 0},
    {DialogItemKind::ListBox, 1020, "", 15, 46, 199, 106, LBS_SORT | LBS_NOTIFY | LBS_SCROLLBARS | DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 44, 166, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 137, 166, 50, 14, DS_TABSTOP},
};

// The description of one track.
const DialogItem kTrackDescriptionItems[] = {
    {DialogItemKind::Static, 1022, "Track:", 12, 12, 65, 9, 0},
    {DialogItemKind::Static, kNoControlId, "Description:", 12, 30, 41, 10, 0},
    {DialogItemKind::Edit, 1021, "", 58, 29, 165, 12, ES_AUTOHSCROLL | DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 60, 54, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 132, 54, 50, 14, DS_TABSTOP},
};

// The playlist editor: the Open dialog's folder list, file list, types and
// drives (run by the platform), the Selected list with the buttons that move
// files into and out of it, Play to try a file, the stored playlists.
const DialogItem kPlaylistEditorItems[] = {
    {DialogItemKind::Static, kNoControlId, "&Directories:", 9, 3, 75, 9, 0},
    {DialogItemKind::Static, 1088, "", 9, 19, 74, 9, SS_PATHELLIPSIS},
    {DialogItemKind::ListBox, 1121, "", 9, 32, 75, 68, LBS_NOTIFY | DS_TABSTOP},
    {DialogItemKind::Static, 1091, "Dri&ves:", 9, 108, 74, 9, 0},
    {DialogItemKind::ComboBox, 1137, "", 9, 121, 74, 68, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::Static, 1090, "File &Name:", 95, 3, 68, 9, 0},
    {DialogItemKind::ListBox, 1120, "", 88, 16, 85, 84, LBS_NOTIFY | DS_TABSTOP},
    {DialogItemKind::Static, 1092, "List Files of &Type:", 87, 108, 72, 9, 0},
    {DialogItemKind::ComboBox, 1136, "", 87, 121, 86, 36, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::PushButton, 1036, "&Add->", 177, 13, 46, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1048, "<-&Remove", 177, 31, 46, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1053, "Add a&ll->", 177, 49, 46, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1054, "<-&Clear all", 177, 67, 46, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1039, "&Play", 177, 85, 46, 14, DS_TABSTOP},
    {DialogItemKind::Static, kNoControlId, "Selec&ted", 227, 3, 75, 9, 0},
    {DialogItemKind::ListBox, 1001, "", 227, 16, 74, 84, LBS_NOTIFY | DS_TABSTOP},
    {DialogItemKind::Static, 1045, "Playlist", 227, 108, 72, 9, 0},
    {DialogItemKind::ComboBox, 1046, "", 227, 121, 74, 53, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 26, 155, 50, 14, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 111, 155, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1049, "&Save As", 227, 155, 38, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 1047, "D&elete", 273, 155, 36, 14, DS_TABSTOP},
    // The platform's own controls that this dialog does not show.
    {DialogItemKind::Edit, 1152, "", 178, 156, 50, 12, DS_HIDDEN | DS_DISABLED},
    {DialogItemKind::PushButton, 1038, "&Help", 180, 155, 50, 14, DS_HIDDEN | DS_DISABLED},
    {DialogItemKind::CheckBox, 1040, "&Read Only", 182, 155, 50, 12, DS_HIDDEN | DS_DISABLED},
    {DialogItemKind::PushButton, 1037, "Network", 181, 155, 50, 12, DS_HIDDEN | DS_DISABLED},
};

// The name a playlist is stored under.
const DialogItem kPlaylistNameItems[] = {
    {DialogItemKind::Static, kNoControlId, "Enter a playlist name:", 14, 8, 93, 9, 0},
    {DialogItemKind::Edit, 1050, "", 14, 21, 143, 14, ES_AUTOHSCROLL | DS_TABSTOP},
    {DialogItemKind::Static, kNoControlId, "When you press OK, it will be saved as current playlist.", 14, 41, 183, 17,
     0},
    {DialogItemKind::DefPushButton, 1, "OK", 31, 70, 50, 14, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 112, 70, 50, 14, DS_TABSTOP},
};

// The Devices dialog: the devices of [Devices] in jov.ini, each with a note
// of when a change takes effect.
const DialogItem kDevicesItems[] = {
    {DialogItemKind::Static, kNoControlId, "&Output:", 7, 9, 46, 9, 0},
    {DialogItemKind::ComboBox, 1201, "", 56, 7, 217, 80, CBS_DROPDOWN | DS_TABSTOP},
    {DialogItemKind::Static, 1211, "", 56, 21, 217, 9, 0},
    {DialogItemKind::Static, kNoControlId, "&Capture:", 7, 37, 46, 9, 0},
    {DialogItemKind::ComboBox, 1202, "", 56, 35, 217, 80, CBS_DROPDOWN | DS_TABSTOP},
    {DialogItemKind::Static, 1212, "", 56, 49, 217, 9, 0},
    {DialogItemKind::Static, kNoControlId, "&Mixer:", 7, 65, 46, 9, 0},
    {DialogItemKind::ComboBox, 1203, "", 56, 63, 217, 80, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::Static, 1213, "", 56, 77, 217, 9, SS_PATHELLIPSIS},
    {DialogItemKind::Static, kNoControlId, "&SoundFont:", 7, 93, 46, 9, 0},
    {DialogItemKind::ComboBox, 1204, "", 56, 91, 169, 80, CBS_DROPDOWN | DS_TABSTOP},
    {DialogItemKind::PushButton, 1224, "&Browse...", 229, 90, 44, 14, DS_TABSTOP},
    {DialogItemKind::Static, 1214, "", 56, 105, 217, 9, 0},
    {DialogItemKind::Static, kNoControlId, "C&D drive:", 7, 121, 46, 9, 0},
    {DialogItemKind::ComboBox, 1205, "", 56, 119, 169, 80, CBS_DROPDOWN | DS_TABSTOP},
    {DialogItemKind::PushButton, 1225, "Bro&wse...", 229, 118, 44, 14, DS_TABSTOP},
    {DialogItemKind::Static, 1215, "", 56, 133, 217, 9, 0},
    {DialogItemKind::DefPushButton, 1, "OK", 85, 152, 50, 14, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 145, 152, 50, 14, DS_TABSTOP},
};

// Takes the item table by reference to an array, so the compiler deduces N from the table's type.
// A plain pointer does not match the parameter and fails to compile, where a division of sizeof
// values would accept it and give a wrong count. Call it with the array itself, not with the items
// pointer of a finished template, which no longer knows its length.
template <unsigned N>
constexpr unsigned CountOf(const DialogItem (&)[N]) {
  // The parameter is unnamed because only its type matters; no item is read. For kThreeDItems,
  // with two buttons and one check box, N is 3, and for kAttributeItems it is 15. Group boxes and
  // static texts count like the controls a user can operate, since each is one row.
  return N;
}

// Each row joins a dialog's id, title, font, place and size to its items. The pointer and the
// count must name the same array: kThreeDItems with the count of kAttributeItems would claim 15
// items where 3 exist. Control ids are unique only within their dialog: 1009 is a radio button in
// Attribute and a text in Edit Program List, and 1001 is a list box in two dialogs. Every dialog
// uses 1 for OK and 2 for Cancel. Dialog units scale with the font, so another font or point size
// resizes the whole layout.
const DialogTemplate kDialogs[] = {
    {143, "Edit Program List", "MS Sans Serif", 8, 0, 0, 256, 171, true, kProgramListItems, CountOf(kProgramListItems)},
    {233, "Edit Title", "MS Sans Serif", 8, 0, 0, 233, 191, true, kEditTitleItems, CountOf(kEditTitleItems)},
    {234, "Edit Track Description", "MS Sans Serif", 8, 0, 0, 241, 75, true, kTrackDescriptionItems,
     CountOf(kTrackDescriptionItems)},
    {213, "Attribute", "MS Sans Serif", 8, 80, 60, 162, 137, true, kAttributeItems, CountOf(kAttributeItems)},
    {255, "Select Record Input", "MS Sans Serif", 8, 0, 0, 103, 106, true, kRecordInputMuxItems,
     CountOf(kRecordInputMuxItems)},
    {256, "Select Record Input", "MS Sans Serif", 8, 0, 0, 94, 102, true, kRecordInputListItems,
     CountOf(kRecordInputListItems)},
    {266, "Surround Sound Selection", "MS Sans Serif", 8, 0, 0, 100, 135, true, kSurroundItems,
     CountOf(kSurroundItems)},
    {273, "3D Sound Select", "MS Sans Serif", 8, 0, 0, 108, 75, true, kThreeDItems, CountOf(kThreeDItems)},
    {270, "Playlist Name", "MS Sans Serif", 8, 0, 0, 204, 95, true, kPlaylistNameItems, CountOf(kPlaylistNameItems)},
    {280, "Devices", "MS Sans Serif", 8, 0, 0, 280, 174, true, kDevicesItems, CountOf(kDevicesItems)},
    {1536, "Open", "Helv", 8, 0, 0, 312, 174, true, kPlaylistEditorItems, CountOf(kPlaylistEditorItems)},
};

}  // namespace

// Finds a dialog by its resource id, comparing row by row from the top. The title could not serve
// as the key: 255 and 256 are both called "Select Record Input", the first with radio buttons for
// a single source, the second with check boxes for several. The result points into the constant
// table, so the caller must not free it, and it stays valid for the whole run, as do the item
// arrays it refers to.
const DialogTemplate* FindDialogTemplate(unsigned resourceId) {
  // The rows are not sorted by id (213 comes after 234, and 270 after 273), so the scan has to go
  // through them in turn and cannot stop early at a larger id or use a binary search. In return a
  // new dialog may be added at any place in the table. The reference matters: with a copy as loop
  // variable, the address returned below would dangle.
  for (const DialogTemplate& d : kDialogs) {
    // The match is exact and the first one wins, so a second row with an id already in use would
    // never be reached. For 256 the scan passes 143, 233, 234, 213 and 255 and stops at the sixth
    // row, whose seven items are the group box, four check boxes and two buttons of the list form.
    if (d.resourceId == resourceId) {
      // Hands out the row itself, not a copy. Through it the caller reaches the items by pointer
      // and count, and must stay below that count, because the arrays have no closing entry. The
      // items include ones that are not shown: the last four of the playlist editor are marked
      // hidden and disabled but are still part of its count.
      return &d;
    }
  }
  // An id without a row, such as 0 or 257, ends here. There is no fallback dialog, so the caller
  // has to test for null before it reads the template.
  return nullptr;
}
