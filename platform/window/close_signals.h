// SIGTERM and SIGINT (the session ending, kill, Ctrl+C in a terminal) close
// the window the way its close button does, so the program's own close path
// runs: a modified recording is offered for saving, the settings are written
// and the meeting point of later starts is removed. A second signal of the
// same kind ends the program at once, as it would have without this.
//
// Thread: UI thread only. The signal may come on any thread; it only writes a
// byte to a pipe that the message loop reads.
#pragma once

#include "platform/core/types.h"

// From now on the signals post WM_CLOSE to window. False when the pipe or the
// handlers cannot be set up (the signals then end the program as before).
bool CloseWindowOnTerminationSignals(WindowHandle window);
