// SPDX-License-Identifier: GPL-3.0-or-later
// Picks the mixer backends, once, at the first mixer call: the program's own
// mixer (software_mixer.h), with the system mixer that [Devices] Mixer of
// jov.ini chooses (mixer_choice.h) behind it for MASTER, LINE and MIC: the
// sound server's, a card's, or none.
//
// Thread: the UI thread. The drivers are the caller's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mixerdev/mixer_choice.h"
#include "platform/mixerdev/mixer_driver.h"
#include "platform/mixerdev/system_mixer.h"

struct MixerBackends {
  std::vector<std::unique_ptr<MixerDriver>> drivers;  // device index order
  std::string error;                                  // when drivers is empty: each backend tried and why it failed
};

MixerBackends CreateMixerBackends();

// [Devices] Mixer of jov.ini; a value that means nothing is told once on standard error.
MixerChoice ReadMixerChoice();

// The system mixer of a choice, or null for none (software, or auto finding
// neither a server nor a card with a Master element); report tells what was
// tried and why it failed. A mixer chosen by name that cannot be had, and
// what a card lacks, are told on standard error.
std::unique_ptr<SystemMixer> OpenSystemMixer(const MixerChoice& choice, std::string& report);
