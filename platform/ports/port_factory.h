// SPDX-License-Identifier: GPL-3.0-or-later
// The one factory of the ports' backend.
//
// There is no direct port access on this system, so the backend is always
// the sound chip model, set up as the card the settings file describes:
// - its effect stage from "OEM Option" "HaveKSound", "HaveQSound" and
//   "Have3DSound" (YES in any letter case), KSound first, then surround,
//   then 3D when several are set, none when none is;
// - its base from "Resource" "SB16Base" (one to four hexadecimal digits, the
//   highest port base + 0xC0D within the 16-bit range), else 0x220.
//
// Thread: UI thread. The report names what was read and chosen.
#pragma once

#include <memory>
#include <string>

#include "platform/ports/ports.h"
#include "platform/ports/sound_chip_model.h"

struct SoundChipSettings {
  PortAddress base = SoundChipModel::kDefaultBase;
  ChipStage stage = ChipStage::None;
};

// Reads what jov.ini in the configuration directory says of the card;
// report (may be null) says what was read and what was made of it.
SoundChipSettings ReadSoundChipSettings(std::string* report);

std::unique_ptr<PortIo> OpenPortBackend(std::string* report);

// What making the current backend reported (empty before it was made).
std::string PortBackendReport();
