// SPDX-License-Identifier: GPL-3.0-or-later
// The file name extensions of the sounds the waveaudio device opens, for an
// Open dialog's filter: those of every format libsndfile reads, with the
// other names the same formats go by.
//
// Thread: any.
#pragma once

#include <string>
#include <vector>

// Lower case, without the dot, each once, "wav" first: {"wav", "aiff", ...}.
std::vector<std::string> SoundFileExtensions();
