// SPDX-License-Identifier: GPL-3.0-or-later
// The CD drive behind the cdaudio device: a real drive through libcdio, a disc
// image acting as a virtual drive, or, when the system has no drive, an empty
// stand-in that never holds a disc.
//
// Thread: a drive is used by one thread at a time, the one sending the media
// control commands. The disc it hands out is shared and may be read from any
// thread (cd_disc.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/cd_disc.h"

enum class CdDriveState { NoDisc, TrayOpen, Ready };

class CdDrive {
 public:
  virtual ~CdDrive() = default;
  // Looks at the drive again (its tray, a new or vanished disc).
  virtual CdDriveState Probe() = 0;
  // The disc found by the last Probe while Ready, else null.
  virtual std::shared_ptr<CdSectorSource> Disc() const = 0;
  virtual bool CanEject() const = 0;
  // 0 or an MCIERR_* code. Opening the door takes the disc out; closing it
  // puts one back (a virtual drive reads its image again).
  virtual unsigned OpenDoor() = 0;
  virtual unsigned CloseDoor() = 0;
  // What the drive is: "disc image /discs/a.cue", "CD drive /dev/sr0", "no CD drive".
  virtual std::string Description() const = 0;
};

// The one factory. setting is "Devices" / "CDAudio" of the settings file (an
// absolute path, or empty):
// - a path ending in .cue opens that disc image as a virtual drive; a sheet or
//   sector file that is missing or unusable fails the open with its code;
// - any other path must be a CD drive's block device (MCIERR_FILE_NOT_FOUND,
//   MCIERR_FILE_IS_DIRECTORY, MCIERR_FILE_CORRUPT for something else, or
//   MCIERR_DEVICE_NOT_AVAILABLE when libcdio cannot open it);
// - empty: the system's default drive, else the empty stand-in, which opens
//   without error so the player sees a drive without a disc.
// report says what was tried and what came of it, also on success.
unsigned OpenCdDrive(const std::string& setting, std::unique_ptr<CdDrive>& drive, std::string& report);

// Whether a setting (an absolute path; empty for the default) names a drive
// or disc image that opens, as OpenCdDrive would open it, without touching
// the report below: 0, or the open's code with why in a sentence.
unsigned CheckCdDrive(const std::string& setting, std::string& why);

// The system's CD drives, their device paths ("/dev/sr0"); empty when there is none.
std::vector<std::string> ListCdDrives();

// What the latest OpenCdDrive, or a virtual drive reading its image again
// after its door closed, tried and found. Thread: any.
std::string LastCdDriveReport();
