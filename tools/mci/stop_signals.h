// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP for a program whose audio devices run threads of
// their own.
//
// A library may catch these signals for itself (SDL's audio does, and only
// queues a quit event nobody reads here), so a program that wants to end on
// them takes them from every thread first: WatchStopSignals blocks them in
// the calling thread, which every thread started later inherits, and waits
// for them on a thread of its own.
//
// Thread: WatchStopSignals once, from the main thread, before any other
// thread starts; onSignal runs on the watching thread, once. A second signal
// ends the process at once, whatever the first one's work is doing.
#pragma once

#include <functional>

void WatchStopSignals(std::function<void(int signal)> onSignal);

// Ends the process as the signal's default action would, so whoever started it
// sees which signal ended it.
[[noreturn]] void EndBySignal(int signal);
