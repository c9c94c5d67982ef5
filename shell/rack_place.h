// SPDX-License-Identifier: GPL-3.0-or-later
// Where the rack opens: where it was when it was last closed, where the
// window system lets a program place its windows (X11), kept on the screen
// if the screen has shrunk since; else in the middle of the screen. The place
// is kept in [Rack] of jov.ini as "WindowX" and "WindowY", the outer corner
// in screen pixels.
//
// Thread: UI thread.
#pragma once

// The outer corner of a rack width by height pixels, for its creation.
void RackStartPlace(int width, int height, int& x, int& y);
// Keeps where the rack stands now, for the next start (at its close).
void KeepRackPlace();
