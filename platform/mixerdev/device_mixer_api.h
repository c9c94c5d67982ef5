// SPDX-License-Identifier: GPL-3.0-or-later
// The real mixer devices behind the free functions of mixer.h: the handles,
// the object and flag checks, the first-open reading of a device's state,
// and the change notices to every open handle's window.
//
// Thread: the UI thread. The object lives for the whole run of the program.
#pragma once

#include "platform/mixerdev/mixer.h"

MixerApi& DeviceMixerApi();
