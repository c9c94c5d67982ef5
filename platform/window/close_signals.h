// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP (the session ending, kill, Ctrl+C in a terminal,
// the terminal gone) end the program the way its close button does, but
// with nobody there to answer: every open modal window (message box, dialog,
// file dialog, menu) ends as if cancelled, none opens any more, and once the
// last modal loop has returned the main window gets WM_CLOSE, so the
// program's own close path runs (settings written, the meeting point of
// later starts removed) without a question. A second signal of the same
// kind ends the program at once, as it would have without this.
//
// Thread: UI thread only. The signal may come on any thread; it only writes a
// byte to a pipe that the message loop reads.
#pragma once

#include "platform/core/types.h"

// From now on the signals close window. False when the pipe or the handlers
// cannot be set up (the signals then end the program as before).
bool CloseWindowOnTerminationSignals(WindowHandle window);

// True once one of the signals came: the program is ending and must ask
// nothing. Message boxes then answer at once as if cancelled, dialogs, file
// dialogs and menus do not open.
bool SessionEnding();
