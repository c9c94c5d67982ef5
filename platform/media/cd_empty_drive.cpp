// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in for a system without a CD drive: always empty, and it says it
// cannot eject, so the player reports that instead of moving a tray that is
// not there.
#include "platform/mci/mci_errors.h"
#include "platform/media/cd_drive_backends.h"

namespace {

class EmptyCdDrive final : public CdDrive {
 public:
  CdDriveState Probe() override { return CdDriveState::NoDisc; }
  std::shared_ptr<CdSectorSource> Disc() const override { return nullptr; }
  bool CanEject() const override { return false; }
  unsigned OpenDoor() override { return MCIERR_UNSUPPORTED; }
  unsigned CloseDoor() override { return MCIERR_UNSUPPORTED; }
  std::string Description() const override { return "no CD drive"; }
};

}  // namespace

std::unique_ptr<CdDrive> MakeEmptyCdDrive() { return std::make_unique<EmptyCdDrive>(); }
