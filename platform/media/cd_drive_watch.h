// SPDX-License-Identifier: GPL-3.0-or-later
// A CD drive looked at by a thread of its own, so that nobody who asks what
// the drive holds waits for it.
//
// Asking a real drive takes ioctls, and with no disc in it an open and a
// failed read of the table of contents: on the thread sending media control
// commands that was a stall at every tick. The watcher asks the drive every
// period (and at once after the door moved) and keeps the answer; Probe reads
// that answer. A new disc's CD-Text is read there too.
//
// Until the first look has come back the drive reads as holding no disc.
//
// Thread: as cd_drive.h for the calls; the watcher owns the drive it wraps
// and is the only one that probes it; the door commands run on the caller's
// thread, never at the same time as a probe.
#pragma once

#include <chrono>
#include <memory>

#include "platform/media/cd_drive.h"

std::unique_ptr<CdDrive> WatchCdDrive(std::unique_ptr<CdDrive> drive, std::chrono::milliseconds period);

// How often a real drive is looked at: a disc put in shows within this and a
// probe, and at rest the watcher wakes no more often.
constexpr std::chrono::milliseconds kCdDriveWatchPeriod{2000};
