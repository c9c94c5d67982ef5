// SPDX-License-Identifier: GPL-3.0-or-later
// Another drive for the device: the disc in hand goes, the new one is looked for.
#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "platform/mci/mci.h"

void ChangeCdDrive() {
  // The device takes its drive when it opens, so it opens again. What is
  // playing stops without a notice, as the tray opening would stop it.
  if (Cd.deviceOpen) {
    mciSendString("stop cdaudio", nullptr, 0, nullptr);
    mciSendString("close cdaudio", nullptr, 0, nullptr);
    Cd.deviceOpen = 0;
  }
  Cd.paused = 0;
  Cd.deviceId = 0;
  ForgetDisc();
  DetectDisc();
  DrawPlayState();
}
