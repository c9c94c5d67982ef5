// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save file dialogs.
//
// The caller fills an OpenFileName record; the dialog shows the folder of
// initialDirectory (the current folder when empty), the file types of the
// filter and the initial name from the file buffer, and on OK writes the
// chosen full path into the file buffer (UTF-8) and returns true. Cancel, or a
// failure, returns false; CommDlgExtendedError then tells which (0 for Cancel).
// The program's queue keeps being dispatched while a dialog is open.
//
// With a UiDriver installed (ui_driver.h) the driver's OnFileDialog answers
// instead and nothing is shown; it gives its choice with
// StoreFileDialogResult, which applies the same rules as the real dialog.
//
// Extension point, for a dialog of the program's own built round the file
// list (OFN_ENABLETEMPLATE with OFN_ENABLEHOOK): the dialog is then made from
// the template (templateId, or dialogTemplate when set) on the dialog system
// of dialog.h. The controls with the identifiers of FileDialogControlId are
// run by the platform (folder list, file list, file types, drives, the name
// field, OK, Cancel); every other control is the template's. The hook is
// called first with every message of the dialog, WM_INITDIALOG's lParam being
// the OpenFileName; a non-zero result means it took the message and the
// platform does nothing more with it. WM_COMMAND IDABORT posted to the dialog
// ends it with no file chosen (false, CommDlgExtendedError 0). Such dialogs are
// answered through the driver's OnDialogShown, as every template dialog. A hook
// without a template is refused (CDERR_NOTEMPLATE): the standard dialog has no
// place to call it.
//
// Thread: UI thread only.
// Ownership: every pointer of the record is the caller's; the platform writes
// only into file (at most fileSize bytes) and the out fields.
#pragma once

#include <cstdint>

#include "platform/window/dialog.h"
#include "platform/window/resource_types.h"
#include "platform/window/window.h"

enum : unsigned {
  OFN_READONLY = 0x00000001,
  OFN_OVERWRITEPROMPT = 0x00000002,  // save: ask before replacing a file that exists
  OFN_HIDEREADONLY = 0x00000004,     // no read-only check box (there never is one here)
  OFN_NOCHANGEDIR = 0x00000008,
  OFN_ENABLEHOOK = 0x00000020,      // hook is called with the dialog's messages
  OFN_ENABLETEMPLATE = 0x00000040,  // the dialog is made from the program's template
  OFN_NOVALIDATE = 0x00000100,
  OFN_ALLOWMULTISELECT = 0x00000200,
  OFN_PATHMUSTEXIST = 0x00000800,  // the folder of the chosen name must exist
  OFN_FILEMUSTEXIST = 0x00001000,  // open: the chosen file must exist
  OFN_CREATEPROMPT = 0x00002000,
  OFN_NOREADONLYRETURN = 0x00008000,  // save: a file that exists must be writable
  OFN_EXPLORER = 0x00080000,
};

// The controls of a templated file dialog that the platform runs.
enum FileDialogControlId : unsigned {
  kFileDialogFileNameLabel = 1090,  // static over the file list
  kFileDialogFileName = 1152,       // edit: the typed name
  kFileDialogFolderText = 1088,     // static: the current folder
  kFileDialogFolderList = 1121,     // list box: the folder and the folders in it
  kFileDialogFileList = 1120,       // list box: the files of the chosen type
  kFileDialogTypeLabel = 1089,
  kFileDialogTypes = 1136,  // combo box: the filter's descriptions
  kFileDialogDriveLabel = 1091,
  kFileDialogDrives = 1137,  // combo box: the roots (drives) to browse
};

struct OpenFileName {
  WindowHandle owner = nullptr;
  // Pairs of NUL-ended strings, a description and its patterns ("*.wav" or
  // "*.mid;*.rmi"), ended by an empty string (two NULs in a row).
  const char* filter = nullptr;
  unsigned filterIndex = 1;  // in/out: the chosen pair, from 1
  char* file = nullptr;      // in: the initial name (or empty); out: the chosen full path
  unsigned fileSize = 0;     // bytes of file, the NUL included
  const char* initialDirectory = nullptr;
  const char* title = nullptr;             // null: "Open" or "Save As"
  const char* defaultExtension = nullptr;  // "wav": added to a chosen name that has no extension
  unsigned flags = 0;
  unsigned fileOffset = 0;       // out: where the file name starts in file
  unsigned extensionOffset = 0;  // out: where its extension starts (after the dot), 0 when none

  // OFN_ENABLETEMPLATE / OFN_ENABLEHOOK (see above).
  unsigned templateId = 0;
  const DialogTemplate* dialogTemplate = nullptr;
  DialogProcedure hook = nullptr;
  LParam customData = 0;
};

bool GetOpenFileName(OpenFileName* ofn);
bool GetSaveFileName(OpenFileName* ofn);

// The errors of the last file dialog call.
enum : unsigned {
  CDERR_NONE = 0,
  CDERR_DIALOGFAILURE = 0xFFFF,
  CDERR_INITIALIZATION = 0x0002,
  CDERR_NOTEMPLATE = 0x0003,
  CDERR_NOHOOK = 0x000B,
  CDERR_STRUCTSIZE = 0x0001,
  FNERR_INVALIDFILENAME = 0x3002,
  FNERR_BUFFERTOOSMALL = 0x3003,
};
unsigned CommDlgExtendedError();
// A sentence for an error code, for a message or a log.
const char* CommDlgErrorText(unsigned error);

// Writes a chosen path into the record as the dialog does on OK: the default
// extension added to a name without one, the path stored in file, the offsets
// and the filter index set. False, with FNERR_BUFFERTOOSMALL (file left as an
// empty string), when the path does not fit in fileSize; FNERR_INVALIDFILENAME
// for an empty path.
bool StoreFileDialogResult(OpenFileName* ofn, const char* path, unsigned filterIndex);
