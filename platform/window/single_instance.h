// One running copy per user and configuration: a later start hands over to
// the running copy, which brings its window to the front, and ends.
//
// The copies meet at a local socket in a folder only the user can enter:
// $XDG_RUNTIME_DIR, or where it is missing or open to others, a 0700 folder
// jov300-<uid> of ours in $TMPDIR (else /tmp). Its name comes from the
// configuration directory, so copies with different configurations (tests
// among them) do not see each other. Each side checks that the other runs as
// the same user, and they talk in versioned frames (hand_over_message.h).
//
// Thread: UI thread only.
#pragma once

// True when another copy of the same user runs and has answered that it showed
// itself; false when none answers, so this start runs on its own.
bool HandOverToRunningInstance();

// From now on, a later start calls onRequest on the UI thread (from the
// message loop). Returns false when the meeting point cannot be made; the
// program then runs without the check.
bool ListenForLaterInstances(void (*onRequest)());

// Ends the listening; later starts run on their own again.
void StopListeningForLaterInstances();
