// SPDX-License-Identifier: GPL-3.0-or-later
// Picks the CD drive: the disc image or drive the settings name, else the
// system's default drive, else the empty stand-in.
#include <cdio/cdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/mci/mci_errors.h"
#include "platform/media/cd_drive_backends.h"
#include "platform/media/cd_drive_watch.h"
#include "platform/media/cd_settings.h"
#include "platform/media/disc_image.h"

namespace {

struct Report {
  std::mutex mutex;
  std::string text;
};

Report& TheReport() {
  static Report report;
  return report;
}

unsigned OpenNamedDrive(const std::string& path, std::unique_ptr<CdDrive>& drive, std::string& report) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // Kept at once, because building the message may change errno.
    const int error = errno;
    report = "the CD drive " + path + " cannot be found: " + std::strerror(error);
    return error == ENOENT || error == ENOTDIR ? unsigned{MCIERR_FILE_NOT_FOUND} : unsigned{MCIERR_FILE_UNREADABLE};
  }
  if (S_ISDIR(status.st_mode)) {
    report = path + " is a folder, neither a CD drive nor a .cue disc image";
    return MCIERR_FILE_IS_DIRECTORY;
  }
  // stat follows symbolic links, so a link to a drive's block device passes as well.
  if (!S_ISBLK(status.st_mode)) {
    report = path + " is neither a CD drive (a block device) nor a .cue disc image";
    return MCIERR_FILE_CORRUPT;
  }
  CdIo_t* control = cdio_open(path.c_str(), DRIVER_DEVICE);
  if (control == nullptr) {
    report = "the CD drive " + path + " cannot be opened as one";
    return MCIERR_DEVICE_NOT_AVAILABLE;
  }
  drive = WatchCdDrive(MakeDeviceCdDrive(control, path), kCdDriveWatchPeriod);
  report = "the CD drive " + path;
  return 0;
}

// The drive or disc image a setting names.
unsigned OpenSetting(const std::string& setting, std::unique_ptr<CdDrive>& drive, std::string& why) {
  // The path alone decides, before any look at the disk, so a missing sheet is reported by
  // OpenDiscImage.
  if (IsCueSheetPath(setting)) {
    std::shared_ptr<CdSectorSource> disc;
    const unsigned code = OpenDiscImage(setting, disc, why);
    if (code == 0) drive = MakeImageCdDrive(setting, std::move(disc));
    return code;
  }
  return OpenNamedDrive(setting, drive, why);
}

unsigned Open(const std::string& setting, std::unique_ptr<CdDrive>& drive, std::string& report) {
  if (!setting.empty()) {
    std::string why;
    const unsigned code = OpenSetting(setting, drive, why);
    report = CdDriveSettingSource() + " names " + setting + ": " + why;
    return code;
  }
  CdIo_t* control = cdio_open(nullptr, DRIVER_DEVICE);
  if (control == nullptr) {
    drive = MakeEmptyCdDrive();
    report = "no [Devices] CDAudio setting and no CD drive found: a drive without a disc";
    return 0;
  }
  const char* source = cdio_get_arg(control, "source");
  // The string belongs to control, so it is copied before the drive takes control over.
  std::string path = source != nullptr ? source : "";
  drive = WatchCdDrive(MakeDeviceCdDrive(control, path), kCdDriveWatchPeriod);
  report = "no [Devices] CDAudio setting: the system's default CD drive " + path;
  return 0;
}

}  // namespace

unsigned OpenCdDrive(const std::string& setting, std::unique_ptr<CdDrive>& drive, std::string& report) {
  QuietCdioLog();
  // Cleared first, so a failed open leaves no earlier drive in the caller's hands.
  drive.reset();
  const unsigned code = Open(setting, drive, report);
  SetCdDriveReport(report);
  return code;
}

unsigned CheckCdDrive(const std::string& setting, std::string& why) {
  QuietCdioLog();
  why.clear();
  if (setting.empty()) return 0;
  std::unique_ptr<CdDrive> drive;
  return OpenSetting(setting, drive, why);
}

std::vector<std::string> ListCdDrives() {
  QuietCdioLog();
  std::vector<std::string> drives;
  char** found = cdio_get_devices(DRIVER_DEVICE);
  // The list ends with a null pointer and may itself be null. Names are copied, since the list is
  // freed below.
  for (char** name = found; name != nullptr && *name != nullptr; ++name) drives.emplace_back(*name);
  if (found != nullptr) cdio_free_device_list(found);
  return drives;
}

void SetCdDriveReport(std::string report) {
  Report& shared = TheReport();
  std::lock_guard lock(shared.mutex);
  shared.text = std::move(report);
}

std::string LastCdDriveReport() {
  Report& shared = TheReport();
  std::lock_guard lock(shared.mutex);
  // The copy is made before the lock is released, so a report set meanwhile cannot change it.
  return shared.text;
}
