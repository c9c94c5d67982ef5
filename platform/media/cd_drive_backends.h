// SPDX-License-Identifier: GPL-3.0-or-later
// The backends the CD drive factory picks from (cd_drive.h).
//
// Thread: as cd_drive.h.
#pragma once

#include <memory>
#include <string>

#include "platform/media/cd_drive.h"

// A virtual drive over the disc image at cuePath, holding disc (already opened).
std::unique_ptr<CdDrive> MakeImageCdDrive(std::string cuePath, std::shared_ptr<CdSectorSource> disc);

// A real drive at path; control is an open libcdio handle on it, owned from now on.
std::unique_ptr<CdDrive> MakeDeviceCdDrive(CdIo_t* control, std::string path);

// The stand-in for a system without a drive.
std::unique_ptr<CdDrive> MakeEmptyCdDrive();

// Records report for LastCdDriveReport.
void SetCdDriveReport(std::string report);
