// The CD drive the settings file names: "Devices" / "CDAudio" of jov.ini in
// the configuration directory, a CD drive's device path or a .cue disc image.
//
// Thread: any; the file is read at each call.
#pragma once

#include <string>

// The path as an absolute one (a relative path is taken from the
// configuration directory, where the settings file lives), or empty when the
// key is absent or empty.
std::string ReadCdDriveSetting();
