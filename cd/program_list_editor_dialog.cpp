// SPDX-License-Identifier: GPL-3.0-or-later
// The program list editor: the disc's tracks on the left, the program list
// on the right, rows moved between them and within the list, its totals, and
// OK, Program and Cancel.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cd/cd_player.h"
#include "cd/disc_texts.h"
#include "cd/disc_title_file.h"
#include "cd/title_editor_support.h"
#include "cd/title_editors.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/dialog_centre.h"
#include "rack/rack_state.h"

namespace {

// Runs the program list editor on a copy of the disc's identity, track count, data tracks and
// known flag, so a change of disc does not alter which disc is being edited. Open fills both list
// boxes; from then on the rows are the working list, and track numbers are read back from their
// text. E.selectedCount and the totals stand beside the rows and have to change along with them.
// Keep turns the rows into a play order, hands it to the player if the edited disc is still in the
// drive, and saves it.
static_assert(kPlayOrderSize - 1 >= kMaxProgramEntries, "a play order holds the longest program list and its end");

// A reference to the shared state, not a copy: EditTitle reads titleSaved from it after the title
// dialog has run.
TitleEditorState& E = TitleEditors;

LResult ToList(WindowHandle dialog, unsigned list, unsigned message, WParam wParam = 0, LParam lParam = 0) {
  return SendDlgItemMessage(dialog, list, message, wParam, lParam);
}

std::string ShownRow(int track) { return MakeRow(track, ShownTrackText(E.discId, E.known == 1, track)); }

void AddRow(WindowHandle dialog, unsigned list, const std::string& row) {
  ToList(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row.c_str()));
}

void InsertRow(WindowHandle dialog, unsigned list, int index, const std::string& row) {
  ToList(dialog, list, LB_INSERTSTRING, static_cast<WParam>(index), reinterpret_cast<LParam>(row.c_str()));
}

void ShowSelectedLabels(WindowHandle dialog) {
  char label[48];
  std::snprintf(label, sizeof label, "Selected Tracks: %d", E.selectedCount);
  SetDlgItemText(dialog, kSelectedLabel, label);
  SetDlgItemText(dialog, kSelectedTotal, E.selected.Label().c_str());
}

void ShowTitle(WindowHandle dialog) {
  const std::string title = ShownDiscTitle(E.discId, E.known == 1);
  // A disc that is not known and has no suggested title leaves the label as it was.
  if (E.known == 1 || !title.empty()) SetDlgItemText(dialog, kTitleLabel, ("Title : " + title).c_str());
}

// The tracks a program can play: a data track is left out, as the play orders leave it out.
void FillAvailable(WindowHandle dialog) {
  for (int track = 1; track <= E.trackCount; ++track) {
    if (E.dataTrack[track] == 0) AddRow(dialog, kAvailableList, ShownRow(track));
  }
}

// Without a work buffer nothing could be edited or saved: only Cancel is left.
void OfferOnlyCancel(WindowHandle dialog) {
  static const unsigned kEditing[] = {kAvailableList, kSelectedList, kAddButton,       kRemoveButton, kUpButton,
                                      kDownButton,    IDOK,          kEditTitleButton, kProgramButton};
  for (unsigned id : kEditing) {
    EnableWindow(GetDlgItem(dialog, id), false);
  }
}

void Open(WindowHandle dialog) {
  E.allocFailed = 0;
  CentreDialogOnScreen(dialog);
  // Room for the longest stored text, the 13 characters of a row head and a terminator: a LENGTH
  // of 40 asks for 54.
  if (!ObtainWorkBuffer(E.buffer, ReadLongestTextLength(E.discId) + kRowHeadLength + 1)) {
    TellAllocationFailed(dialog);
    OfferOnlyCancel(dialog);
    return;
  }
  E.available = {};
  E.selected = {};
  E.selectedCount = 0;
  int available = 0;
  for (int track = 1; track <= E.trackCount; ++track) {
    // The same tracks are skipped as in FillAvailable, so the count and total shown agree with the
    // rows in the list.
    if (E.dataTrack[track] != 0) continue;
    E.available.Add(EditorTrackLength(track));
    ++available;
  }
  FillAvailable(dialog);
  // Relies on the -1 that ends the order. The player's order is only read here, so Cancel leaves
  // it as it was.
  for (const int* entry = Cd.programOrder; *entry != -1; ++entry) {
    AddRow(dialog, kSelectedList, ShownRow(*entry));
    E.selected.Add(EditorTrackLength(*entry));
    ++E.selectedCount;
  }
  // Add leaves the seconds uncarried, so this has to come before the labels are written: 3:40 and
  // 4:35 stand as 7:75 until here.
  E.available.Carry();
  E.selected.Carry();
  char label[48];
  std::snprintf(label, sizeof label, "Available Tracks: %d", available);
  SetDlgItemText(dialog, kAvailableLabel, label);
  SetDlgItemText(dialog, kAvailableTotal, E.available.Label().c_str());
  ShowSelectedLabels(dialog);
  ShowTitle(dialog);
}

void TellTooMany(WindowHandle dialog) { MessageBox(dialog, "Total tracks must smaller than 40.", "Message", MB_OK); }

// Available rows to the end of the program list, their selection cleared.
void AddTracks(WindowHandle dialog, const std::vector<int>& rows) {
  for (int row : rows) {
    // With data tracks left out, a row's index does not tell its track, so the number is taken
    // from the row's text.
    const int track = RowTrack(ListBoxRowText(dialog, kAvailableList, row));
    AddRow(dialog, kSelectedList, ShownRow(track));
    ToList(dialog, kAvailableList, LB_SETSEL, 0, row);
    E.selected.Add(EditorTrackLength(track));
  }
  // Raised before the caret is set, because the caret goes to the new last row, at selectedCount -
  // 1.
  E.selectedCount += static_cast<int>(rows.size());
  ToList(dialog, kSelectedList, LB_SETCARETINDEX, static_cast<WParam>(E.selectedCount - 1));
  E.selected.Carry();
  ShowSelectedLabels(dialog);
}

std::vector<int> SelectedRows(WindowHandle dialog, unsigned list) {
  const LResult count = ToList(dialog, list, LB_GETSELCOUNT);
  // The count is 0 when no row is selected and negative on an error; both give an empty result.
  if (count <= 0) return {};
  std::vector<int> rows(static_cast<std::size_t>(count));
  const LResult got =
      ToList(dialog, list, LB_GETSELITEMS, static_cast<WParam>(count), reinterpret_cast<LParam>(rows.data()));
  rows.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return rows;
}

void Add(WindowHandle dialog) {
  const std::vector<int> rows = SelectedRows(dialog, kAvailableList);
  if (rows.empty()) return;
  // A selection that does not fit is refused whole; no part of it is added.
  if (E.selectedCount + static_cast<int>(rows.size()) > kMaxProgramEntries) {
    TellTooMany(dialog);
    return;
  }
  AddTracks(dialog, rows);
}

void AddCaretRow(WindowHandle dialog) {
  if (E.selectedCount >= kMaxProgramEntries) {
    TellTooMany(dialog);
    return;
  }
  // A double click adds the caret row alone, whatever other rows are selected.
  AddTracks(dialog, {static_cast<int>(ToList(dialog, kAvailableList, LB_GETCARETINDEX))});
}

// Program list rows, highest first, taken out with their lengths.
void RemoveRows(WindowHandle dialog, std::vector<int> rows) {
  if (rows.empty()) return;
  // Going down from the highest index keeps the remaining ones valid: with rows 2 and 5, deleting
  // 2 first would move the other to 4.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    // The track has to be read before the row is deleted, since its length is still needed for the
    // total.
    const int track = RowTrack(ListBoxRowText(dialog, kSelectedList, *row));
    ToList(dialog, kSelectedList, LB_DELETESTRING, static_cast<WParam>(*row));
    E.selected.Remove(EditorTrackLength(track));
  }
  E.selectedCount -= static_cast<int>(rows.size());
  ShowSelectedLabels(dialog);
}

// Moves the program list's caret row one place; the caret stays on it.
void Move(WindowHandle dialog, unsigned button, bool up) {
  PostMessage(GetDlgItem(dialog, kSelectedList), WM_SETFOCUS, reinterpret_cast<WParam>(GetDlgItem(dialog, button)), 0);
  const int k = static_cast<int>(ToList(dialog, kSelectedList, LB_GETCARETINDEX));
  // The first row cannot go up nor the last one down: with 4 rows, k = 3 stops a move down because
  // 4 - 3 is 1. An empty list stops here either way.
  if (up ? k <= 0 : (E.selectedCount == 0 || E.selectedCount - k == 1)) return;
  // A copy of the neighbour goes to the caret row's other side, then the neighbour goes.
  const int neighbour = up ? k - 1 : k + 1;
  const std::string row = ListBoxRowText(dialog, kSelectedList, neighbour);
  // The inserted copy is a new row, so the neighbour's selection is read here and set again on the
  // copy.
  const LResult selected = ToList(dialog, kSelectedList, LB_GETSEL, static_cast<WParam>(neighbour));
  // With rows A B C and the caret on B (k = 1), up inserts A at 2, giving A B A C, and deletes row
  // 0, leaving B A C. Down inserts C at 1, giving A C B C, and deletes row 3, leaving A C B. B
  // itself is never removed, and it ends at the neighbour's old index.
  const int copyAt = up ? k + 1 : k;
  InsertRow(dialog, kSelectedList, copyAt, row);
  ToList(dialog, kSelectedList, LB_SETSEL, selected > 0 ? 1 : 0, copyAt);
  ToList(dialog, kSelectedList, LB_DELETESTRING, static_cast<WParam>(up ? k - 1 : k + 2));
  ToList(dialog, kSelectedList, LB_SETCARETINDEX, static_cast<WParam>(neighbour));
}

// After the titles were saved every row shows its new description.
void EditTitle(WindowHandle dialog) {
  DialogBoxParam(kTitleDialog, dialog, TitleEditorProc, 0);
  // Unless titles were saved, the rows and their selection stay untouched.
  if (E.titleSaved != 1) return;
  ToList(dialog, kAvailableList, LB_RESETCONTENT);
  FillAvailable(dialog);
  const int count = static_cast<int>(ToList(dialog, kSelectedList, LB_GETCOUNT));
  for (int i = 0; i < count; ++i) {
    const int track = RowTrack(ListBoxRowText(dialog, kSelectedList, i));
    // Deleting and inserting at the same index keeps the program's order and length, so
    // selectedCount and the totals need no update. The track number was read from the old row
    // before it goes.
    ToList(dialog, kSelectedList, LB_DELETESTRING, static_cast<WParam>(i));
    InsertRow(dialog, kSelectedList, i, ShownRow(track));
  }
  ShowTitle(dialog);
}

// OK and Program: the rows become the program order of the disc, and its
// stored program list while the disc is named.
void Keep(WindowHandle dialog, bool startProgram) {
  const int count = static_cast<int>(ToList(dialog, kSelectedList, LB_GETCOUNT));
  std::vector<int> order;
  // Stops one entry short of kPlayOrderSize, so the -1 added below still fits when the order is
  // copied into Cd.programOrder.
  for (int i = 0; i < count && static_cast<int>(order.size()) < kPlayOrderSize - 1; ++i) {
    order.push_back(RowTrack(ListBoxRowText(dialog, kSelectedList, i)));
  }
  order.push_back(-1);
  // With another disc in the drive, that disc's program order is left alone and no play is
  // started, but the list is still saved under the edited disc's id.
  const bool inDrive = EditedDiscInDrive();
  if (inDrive) std::memcpy(Cd.programOrder, order.data(), order.size() * sizeof order[0]);
  // A failed save only shows a message: an order already copied stays with the player, and the
  // dialog closes all the same.
  if (!SaveProgramList(E.discId, E.known == 1, order.data())) TellNotSaved(dialog, "The program list");
  // The command is a toggle. CdEditProgram switches program mode off before it opens the editor,
  // so this switches it on, and being posted it runs after this handler has returned.
  if (startProgram && inDrive) PostMessage(Rack.mainWindow, WM_COMMAND, kCdProgram, 0);
  EndDialog(dialog, startProgram ? std::intptr_t{kProgramButton} : std::intptr_t{IDOK});
}

void Command(WindowHandle dialog, unsigned id, unsigned notice) {
  switch (id) {
    case kAddButton:
      Add(dialog);
      break;
    case kRemoveButton:
      RemoveRows(dialog, SelectedRows(dialog, kSelectedList));
      break;
    case kUpButton:
    case kDownButton:
      Move(dialog, id, id == kUpButton);
      break;
    case kEditTitleButton:
      EditTitle(dialog);
      break;
    case kAvailableList:
      if (notice == LBN_DBLCLK) AddCaretRow(dialog);
      break;
    case kSelectedList:
      // The count is tested first because an empty list has no row for the caret index to name.
      if (notice == LBN_DBLCLK && E.selectedCount > 0) {
        RemoveRows(dialog, {static_cast<int>(ToList(dialog, kSelectedList, LB_GETCARETINDEX))});
      }
      break;
    case IDOK:
      Keep(dialog, false);
      break;
    case kProgramButton:
      Keep(dialog, true);
      break;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    default:
      break;
  }
}

}  // namespace

std::intptr_t ProgramListEditorProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return 1;
    case WM_COMMAND:
      Command(dialog, LowWord(wParam), HighWord(wParam));
      return 1;
    // Closing the window ends the dialog as Cancel does, so the edited rows are dropped.
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

void RunProgramListEditor(WindowHandle owner) {
  // Starts from a cleared state, so counts, totals and flags of an earlier run do not carry over;
  // the disc's data is copied in afterwards.
  E = TitleEditorState{};
  std::snprintf(E.discId, sizeof E.discId, "%s", Cd.discId);
  E.trackCount = Cd.trackCount;
  E.known = Cd.discKnown;
  std::memcpy(E.dataTrack, Cd.dataTrack, sizeof E.dataTrack);
  DialogBoxParam(kProgramListDialog, owner, ProgramListEditorProc, 0);
  // Released however the editor was closed.
  ReleaseWorkBuffer(E.buffer);
}
