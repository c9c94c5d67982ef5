// SPDX-License-Identifier: GPL-3.0-or-later
// The query calls of the mixer interface, done against one driver: every
// caller argument is checked here (record sizes, null pointers, buffer sizes,
// values) before the driver is asked, and a caller's buffer is written only
// within the size its record declares, and only on success.
//
// Thread: the UI thread (through the device front).
#pragma once

#include <cstdint>

#include "platform/mixerdev/mixer_driver.h"
#include "platform/mixerdev/mixer_records.h"

// `query` is the call's flags with the object bits removed.
MmResult QueryLineInfo(const MixerDriver& driver, MixerLine* line, std::uint32_t query);
MmResult QueryLineControls(const MixerDriver& driver, MixerLineControls* controls, std::uint32_t query);
MmResult QueryControlDetails(const MixerDriver& driver, MixerControlDetails* details, std::uint32_t query);

// On success *changedControl is the control's identifier when a value changed, else 0.
MmResult ApplyControlDetails(MixerDriver& driver, const MixerControlDetails* details, std::uint32_t query,
                             std::uint32_t* changedControl);
