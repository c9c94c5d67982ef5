// SPDX-License-Identifier: GPL-3.0-or-later
// The messages, notices and codes of dialog controls: buttons, check and
// radio boxes, edit fields, list boxes and combo boxes.
//
// A control is a window (a child of its dialog); the messages below are sent
// to its handle with SendMessage (or to the dialog with SendDlgItemMessage).
// A control tells its dialog what the user did by POSTING WM_COMMAND with
// wParam = (notice << 16) | control id and lParam = the control's handle.
//
// The numbers are this platform's own; only their meaning follows the window
// system the program was designed for.
//
// Thread: UI thread only, like every window call.
// Ownership: texts passed in are copied; texts read out land in the caller's
// buffer, cut to its size (never more than size - 1 bytes and a NUL, never in
// the middle of a UTF-8 character).
#pragma once

#include "platform/core/types.h"

// Standard control identifiers and the answers of message boxes.
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

// A caller's text buffer, for the messages that copy a row's text out
// (LB_GETTEXT, CB_GETLBTEXT): the size travels with the buffer so that a row
// longer than the buffer is cut instead of overrunning it.
struct TextBuffer {
  char* text = nullptr;
  int size = 0;  // bytes, the terminating NUL included
};

// ---- any control (and any dialog) ------------------------------------------------
//
// WM_SETTEXT     lParam: const char* (UTF-8)                 -> 1
// WM_GETTEXT     wParam: buffer size, lParam: char* buffer  -> bytes copied
// WM_GETTEXTLENGTH                                            -> bytes of the text
// WM_SETFOCUS    (sent or posted to a list box) shows its caret: the list takes the focus

// ---- buttons, check boxes, radio buttons ------------------------------------------------

enum : unsigned {
  BM_GETCHECK = 0x0300,  // -> BST_*
  BM_SETCHECK = 0x0301,  // wParam: BST_*            -> 0
  BM_CLICK = 0x0302,     // as a user's click: auto boxes toggle, BN_CLICKED is posted -> 0
};

enum : unsigned {
  BST_UNCHECKED = 0,
  BST_CHECKED = 1,
  BST_INDETERMINATE = 2,
};

// Button notices (BN_CLICKED 0 and BN_DOUBLECLICKED 5 are in window.h).

// ---- single-line edit fields -------------------------------------------------------------

enum : unsigned {
  EM_GETSEL = 0x0310,      // wParam: int* start or null, lParam: int* end or null -> start | end << 16
  EM_SETSEL = 0x0311,      // wParam: start, lParam: end (-1: to the end); start -1 removes the selection -> 0
  EM_LINELENGTH = 0x0312,  // -> characters of the (only) line
  EM_LIMITTEXT = 0x0313,   // wParam: most characters the user may type, 0 for the largest -> 0
  EM_GETLIMITTEXT = 0x0314,
};

enum : unsigned {
  EN_SETFOCUS = 0x0100,
  EN_KILLFOCUS = 0x0200,
  EN_CHANGE = 0x0300,  // also after WM_SETTEXT, as the original edit fields do
  EN_MAXTEXT = 0x0501,
};

// ---- list boxes --------------------------------------------------------------------------
//
// Row texts are UTF-8. A sorted list (LBS_SORT) puts LB_ADDSTRING rows in
// order without regard to letter case; LB_INSERTSTRING puts a row where it is
// told in any list. The caret is the row with the focus rectangle.

enum : unsigned {
  LB_ADDSTRING = 0x0340,        // lParam: const char*                 -> index of the new row
  LB_INSERTSTRING = 0x0341,     // wParam: index (-1: at the end), lParam: const char* -> index, LB_ERR
  LB_DELETESTRING = 0x0342,     // wParam: index                       -> rows left, LB_ERR
  LB_RESETCONTENT = 0x0343,     //                                     -> 0
  LB_GETCOUNT = 0x0344,         //                                     -> rows
  LB_GETTEXT = 0x0345,          // wParam: index, lParam: TextBuffer*  -> bytes copied, LB_ERR
  LB_GETTEXTLEN = 0x0346,       // wParam: index                       -> bytes of the row, LB_ERR
  LB_GETSEL = 0x0347,           // wParam: index                       -> 1 selected, 0 not, LB_ERR
  LB_SETSEL = 0x0348,           // wParam: 1 select / 0 clear, lParam: index (-1: every row); multiple
                                // and extended selection only          -> 0, LB_ERR
  LB_GETSELCOUNT = 0x0349,      // multiple and extended selection only -> count, LB_ERR
  LB_GETSELITEMS = 0x034A,      // wParam: room, lParam: int* indices (ascending); multiple and
                                // extended selection only              -> indices stored, LB_ERR
  LB_GETCARETINDEX = 0x034B,    //                                     -> caret row (0 when the list has none)
  LB_SETCARETINDEX = 0x034C,    // wParam: index; selection unchanged  -> 0, LB_ERR
  LB_GETCURSEL = 0x034D,        // single selection: the selected row; multiple: the caret -> index, LB_ERR
  LB_SETCURSEL = 0x034E,        // wParam: index (-1 clears); single selection only -> index, LB_ERR
  LB_FINDSTRINGEXACT = 0x034F,  // wParam: search after this row (-1: from the top), lParam: const char*;
                                // whole text, letter case aside, wrapping round -> index, LB_ERR
  LB_GETTOPINDEX = 0x0350,
  LB_SETTOPINDEX = 0x0351,
};

constexpr int LB_OKAY = 0;
constexpr int LB_ERR = -1;
constexpr int LB_ERRSPACE = -2;

enum : unsigned {
  LBN_ERRSPACE = 0xFFFE,
  LBN_SELCHANGE = 1,  // the user changed the selection (LBS_NOTIFY)
  LBN_DBLCLK = 2,     // the user double-clicked a row (LBS_NOTIFY)
  LBN_SELCANCEL = 3,
  LBN_SETFOCUS = 4,
  LBN_KILLFOCUS = 5,
};

// ---- combo boxes -------------------------------------------------------------------------

enum : unsigned {
  CB_ADDSTRING = 0x0370,        // lParam: const char*                 -> index
  CB_INSERTSTRING = 0x0371,     // wParam: index (-1: at the end), lParam: const char* -> index, CB_ERR
  CB_DELETESTRING = 0x0372,     // wParam: index                       -> rows left, CB_ERR
  CB_RESETCONTENT = 0x0373,     //                                     -> 0
  CB_GETCOUNT = 0x0374,         //                                     -> rows
  CB_GETCURSEL = 0x0375,        //                                     -> index, CB_ERR when none
  CB_SETCURSEL = 0x0376,        // wParam: index (-1 clears)           -> index, CB_ERR
  CB_GETLBTEXT = 0x0377,        // wParam: index, lParam: TextBuffer*  -> bytes copied, CB_ERR
  CB_GETLBTEXTLEN = 0x0378,     // wParam: index                       -> bytes, CB_ERR
  CB_FINDSTRINGEXACT = 0x0379,  // as LB_FINDSTRINGEXACT              -> index, CB_ERR
  CB_SHOWDROPDOWN = 0x037A,     // wParam: 1 open, 0 close the list    -> 1
  CB_GETDROPPEDSTATE = 0x037B,
};

constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;

enum : unsigned {
  CBN_ERRSPACE = 0xFFFF,
  CBN_SELCHANGE = 1,  // the user chose a row
  CBN_DBLCLK = 2,
  CBN_SETFOCUS = 3,
  CBN_KILLFOCUS = 4,
  CBN_EDITCHANGE = 5,
  CBN_DROPDOWN = 7,
  CBN_CLOSEUP = 8,
};
