// One running copy per user and configuration: a later start hands over to
// the running copy, which brings its window to the front, and ends.
//
// The copies meet at a local socket whose name is made from the user and the
// configuration directory, so copies with different configurations (tests
// among them) do not see each other.
//
// Thread: UI thread only.
#pragma once

// True when another copy runs and has been asked to show itself.
bool HandOverToRunningInstance();

// From now on, a later start calls onRequest on the UI thread (from the
// message loop). Returns false when the meeting point cannot be made; the
// program then runs without the check.
bool ListenForLaterInstances(void (*onRequest)());

// Ends the listening; later starts run on their own again.
void StopListeningForLaterInstances();
