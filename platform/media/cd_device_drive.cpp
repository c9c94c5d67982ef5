// SPDX-License-Identifier: GPL-3.0-or-later
// A real CD drive through libcdio. The control handle stays open for the
// tray and media-change queries; each disc gets a handle of its own, because
// libcdio reads a handle's table of contents once and keeps it.
#include <cdio/cdio.h>
#include <cdio/device.h>
#include <cdio/mmc.h>

#include "platform/mci/mci_errors.h"
#include "platform/media/cd_drive_backends.h"

namespace {

class DeviceCdDrive final : public CdDrive {
 public:
  DeviceCdDrive(CdIo_t* control, std::string path) : control_(control), path_(std::move(path)) {
    // The first query reports a change since ever; start from here.
    cdio_get_media_changed(control_);
  }
  ~DeviceCdDrive() override {
    disc_.reset();
    cdio_destroy(control_);
  }

  CdDriveState Probe() override {
    if (mmc_get_tray_status(control_) == 1) {
      disc_.reset();
      trayWasOpen_ = true;
      return CdDriveState::TrayOpen;
    }
    if (cdio_get_media_changed(control_) == 1 || trayWasOpen_) disc_.reset();
    trayWasOpen_ = false;
    if (disc_ == nullptr) {
      // A drive without a disc fails to give a table of contents; that is the answer.
      std::string ignored;
      CdDisc::Open(cdio_open(path_.c_str(), DRIVER_DEVICE), CdByteOrder::LittleEndian, nullptr, disc_, ignored);
      // The change that brought this disc is seen; the next one takes it out.
      if (disc_ != nullptr) cdio_get_media_changed(control_);
    }
    return disc_ != nullptr ? CdDriveState::Ready : CdDriveState::NoDisc;
  }

  std::shared_ptr<CdSectorSource> Disc() const override { return disc_; }

  bool CanEject() const override {
    cdio_drive_read_cap_t read = 0;
    cdio_drive_write_cap_t write = 0;
    cdio_drive_misc_cap_t misc = 0;
    cdio_get_drive_cap(control_, &read, &write, &misc);
    // A drive that does not tell is taken to have a tray, as nearly all have.
    if ((misc & (CDIO_DRIVE_CAP_ERROR | CDIO_DRIVE_CAP_UNKNOWN)) != 0) return true;
    return (misc & CDIO_DRIVE_CAP_MISC_EJECT) != 0;
  }

  unsigned OpenDoor() override {
    disc_.reset();
    return cdio_eject_media_drive(path_.c_str()) == DRIVER_OP_SUCCESS ? 0u : unsigned{MCIERR_DEVICE_NOT_READY};
  }

  unsigned CloseDoor() override {
    driver_id_t driver = DRIVER_DEVICE;
    trayWasOpen_ = true;
    return cdio_close_tray(path_.c_str(), &driver) == DRIVER_OP_SUCCESS ? 0u : unsigned{MCIERR_DEVICE_NOT_READY};
  }

  std::string Description() const override { return "CD drive " + path_; }

 private:
  CdIo_t* const control_;
  const std::string path_;
  std::shared_ptr<CdDisc> disc_;
  bool trayWasOpen_ = false;
};

}  // namespace

std::unique_ptr<CdDrive> MakeDeviceCdDrive(CdIo_t* control, std::string path) {
  return std::make_unique<DeviceCdDrive>(control, std::move(path));
}
