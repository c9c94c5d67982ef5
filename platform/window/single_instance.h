// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per user and configuration: a later start hands over to
// the running copy, which brings its window to the front and opens the files
// the start was given, and ends.
//
// The copies meet at a local socket in a folder only the user can enter:
// $XDG_RUNTIME_DIR, or where it is missing or open to others, a 0700 folder
// jov300-<uid> of ours in $TMPDIR (else /tmp). Its name comes from the
// configuration directory, so copies with different configurations (tests
// among them) do not see each other. Each side checks that the other runs as
// the same user, and they talk in versioned frames (hand_over_message.h).
// The running copy keeps listening whatever a start does: one that has not
// sent its frame within 2 s is hung up on, at most 8 wait at a time (a ninth
// hangs up the oldest), and a failed accept (no descriptors left) only pauses
// the listening for a moment.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

// True when another copy of the same user runs and has answered that it showed
// itself, and with files, that it took them; false when none answers, so this
// start runs on its own. files: absolute paths for the running copy to open.
bool HandOverToRunningInstance(const std::vector<std::string>& files = {});

// From now on, a later start calls onShow on the UI thread (from the message
// loop) when it asks the copy to come to the front, and after it onOpen with
// the files it names. Files wait while a modal window of the program (a
// dialog, message box, file dialog or popup menu) is up, and come once it has
// closed, so they never reach a rack that a dialog is working on. Without
// onOpen, a start with files is not answered and runs on its own. Returns
// false when the meeting point cannot be made; the program then runs without
// the check.
bool ListenForLaterInstances(void (*onShow)(), void (*onOpen)(const std::vector<std::string>& files) = nullptr);

// Ends the listening, and drops files still waiting; later starts run on their own again.
void StopListeningForLaterInstances();
