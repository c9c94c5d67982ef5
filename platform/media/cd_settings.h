// SPDX-License-Identifier: GPL-3.0-or-later
// The CD drive the settings file names: "Devices" / "CDAudio" of jov.ini in
// the configuration directory, a CD drive's device path or a .cue disc image;
// or, for one run, the drive or image the program was told to use instead (a
// .cue named on the command line), which is never written to the settings.
//
// Thread: any; the file is read at each call.
#pragma once

#include <string>

// The path as an absolute one (a relative path is taken from the
// configuration directory, where the settings file lives), or empty when the
// key is absent or empty. While a run-time choice is in force, that choice.
std::string ReadCdDriveSetting();

// The path a value of "Devices" / "CDAudio" stands for, as
// ReadCdDriveSetting reads it: a relative one from the configuration
// directory; "" stays "".
std::string CdDriveSettingPath(const std::string& value);

// From now on ReadCdDriveSetting gives path (absolute) instead of the
// setting; "" goes back to the setting. The device reads it when it opens, so
// an open cdaudio device keeps its drive until it is closed and opened again.
void OverrideCdDriveSetting(const std::string& path);

// Where ReadCdDriveSetting's answer comes from, for the messages that name
// it: "[Devices] CDAudio", or "the drive chosen for this run".
std::string CdDriveSettingSource();
