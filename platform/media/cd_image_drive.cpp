// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual drive: its disc is the image, its tray a flag. Opening the tray
// takes the disc out; closing it reads the image again, so an image changed
// or replaced meanwhile is the disc that comes back.
#include "platform/media/cd_drive_backends.h"
#include "platform/media/disc_image.h"

namespace {

class ImageCdDrive final : public CdDrive {
 public:
  ImageCdDrive(std::string cuePath, std::shared_ptr<CdSectorSource> disc)
      : cuePath_(std::move(cuePath)), disc_(std::move(disc)) {}

  CdDriveState Probe() override {
    if (doorOpen_) return CdDriveState::TrayOpen;
    return disc_ != nullptr ? CdDriveState::Ready : CdDriveState::NoDisc;
  }
  std::shared_ptr<CdSectorSource> Disc() const override { return doorOpen_ ? nullptr : disc_; }
  bool CanEject() const override { return true; }

  unsigned OpenDoor() override {
    doorOpen_ = true;
    disc_.reset();
    return 0;
  }

  unsigned CloseDoor() override {
    if (!doorOpen_) return 0;
    doorOpen_ = false;
    // An image that cannot be read now leaves the drive empty; the report says why.
    std::string why;
    OpenDiscImage(cuePath_, disc_, why);
    SetCdDriveReport(why);
    return 0;
  }

  std::string Description() const override { return "disc image " + cuePath_; }

 private:
  const std::string cuePath_;
  std::shared_ptr<CdSectorSource> disc_;
  bool doorOpen_ = false;
};

}  // namespace

std::unique_ptr<CdDrive> MakeImageCdDrive(std::string cuePath, std::shared_ptr<CdSectorSource> disc) {
  return std::make_unique<ImageCdDrive>(std::move(cuePath), std::move(disc));
}
