// SPDX-License-Identifier: GPL-3.0-or-later
// Real-time scheduling for the thread that renders the output, so a busy
// machine does not make it late: SCHED_FIFO where the process may set it
// (a real-time limit, or the right to), else asked of the system's real-time
// broker over D-Bus (which grants it to an ordinary user's thread), else
// nothing, quietly: the thread keeps its ordinary priority.
//
// Thread: called by the thread that wants the priority, once, before it
// starts rendering; it may wait up to a quarter of a second for the broker.
#pragma once

enum class RealTimeGrant { Fifo, Broker, None };

RealTimeGrant AskRealTimePriority();
