// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates the tests build dialogs from.
#pragma once

#include "platform/window/resource_types.h"
#include "resources/resource_tables.h"

namespace dialog_test {

// The recording format dialog of the program's own resources.
inline const DialogTemplate& kFormatDialog = *FindDialogTemplate(213);

// Auto radio buttons in one group, auto check boxes, a plain check box.
inline const DialogItem kChoiceItems[] = {
    {DialogItemKind::GroupBox, kNoControlId, "Input", 16, 2, 72, 80, 0},
    {DialogItemKind::AutoRadioButton, 1024, "Line-In", 25, 20, 40, 10, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::AutoRadioButton, 1025, "Mixer Out", 25, 35, 51, 10, 0},
    {DialogItemKind::AutoRadioButton, 1026, "Audio CD", 25, 50, 46, 10, 0},
    {DialogItemKind::AutoRadioButton, 1027, "MIC", 25, 65, 30, 10, 0},
    {DialogItemKind::AutoCheckBox, 1028, "Line-In", 100, 20, 40, 10, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::AutoCheckBox, 1029, "MIDI", 100, 35, 40, 10, DS_TABSTOP},
    {DialogItemKind::CheckBox, 1030, "Plain", 100, 50, 40, 10, DS_TABSTOP},
    {DialogItemKind::PushButton, 1040, "Disabled", 100, 65, 40, 12, DS_TABSTOP | DS_DISABLED},
    {DialogItemKind::DefPushButton, 1, "OK", 15, 90, 34, 11, DS_GROUP | DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 54, 90, 34, 11, DS_TABSTOP},
};
// The radio group is made by row order: DS_GROUP on 1024 starts it and the next DS_GROUP, on 1028,
// ends it, so 1024 to 1027 exclude one another, and a row put between them joins them. "Line-In"
// labels both 1024 and 1028, so only the id tells these two apart. The item count comes from the
// array, 11 here, and follows when rows are added. The size does not: the rows reach 140 across
// and 101 down inside 150 by 106, so a row beyond that needs a larger dialog.
inline const DialogTemplate kChoiceDialog = {9255,
                                             "Select Record Input",
                                             "MS Sans Serif",
                                             8,
                                             0,
                                             0,
                                             150,
                                             106,
                                             true,
                                             kChoiceItems,
                                             sizeof kChoiceItems / sizeof kChoiceItems[0]};

// Lists and combos of every kind, an edit field and a push button that is
// not the default.
inline const DialogItem kListItems[] = {
    {DialogItemKind::Static, kNoControlId, "&Tracks:", 4, 2, 60, 8, 0},
    {DialogItemKind::ListBox, 1000, "", 4, 12, 70, 60, LBS_NOTIFY | LBS_MULTIPLESEL | LBS_SCROLLBARS | DS_TABSTOP},
    {DialogItemKind::ListBox, 1020, "", 80, 12, 70, 60, LBS_NOTIFY | LBS_SORT | LBS_SCROLLBARS | DS_TABSTOP},
    {DialogItemKind::ListBox, 1030, "", 156, 12, 70, 60, LBS_EXTENDEDSEL | DS_TABSTOP},
    {DialogItemKind::ListBox, 1031, "", 156, 76, 70, 30, 0},
    {DialogItemKind::ComboBox, 1046, "", 4, 76, 70, 53, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::ComboBox, 1047, "", 80, 76, 70, 53, CBS_DROPDOWNLIST | CBS_SORT | DS_TABSTOP},
    {DialogItemKind::Edit, 1019, "", 4, 94, 100, 12, ES_AUTOHSCROLL | DS_TABSTOP},
    {DialogItemKind::PushButton, 1002, "Add->", 110, 94, 40, 14, DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 40, 112, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 120, 112, 50, 14, DS_TABSTOP},
};
// Row order matters here too: the "&Tracks:" text stands right before list 1000, because a label's
// mnemonic leads to the control after it. The combos' height of 53 covers the dropped list, which
// is why they reach down to 129, past the edit field that starts at 94. Only 1020 and 1047 sort;
// the other lists and the other combo have no sort style. List 1031 has no style at all, the bare
// case beside 1030. Id 1030 is a check box in kChoiceItems, so an id means something only within
// its own dialog.
inline const DialogTemplate kListDialog = {9143,
                                           "Edit Program List",
                                           "MS Sans Serif",
                                           8,
                                           0,
                                           0,
                                           232,
                                           130,
                                           true,
                                           kListItems,
                                           sizeof kListItems / sizeof kListItems[0]};

// A second dialog, opened from the first.
inline const DialogItem kInnerItems[] = {
    {DialogItemKind::Edit, 1021, "", 8, 8, 100, 12, DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 8, 28, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 64, 28, 50, 14, DS_TABSTOP},
};
// OK and Cancel carry ids 1 and 2 here as in kListDialog, so while both dialogs are open a control
// has to be looked up through its own dialog. The edit field's 1021 is in neither of the other two
// tables above. That field lacks the ES_AUTOHSCROLL that 1019 has.
inline const DialogTemplate kInnerDialog = {9234,
                                            "Edit Track Description",
                                            "MS Sans Serif",
                                            8,
                                            0,
                                            0,
                                            120,
                                            48,
                                            true,
                                            kInnerItems,
                                            sizeof kInnerItems / sizeof kInnerItems[0]};

}  // namespace dialog_test
