// SPDX-License-Identifier: GPL-3.0-or-later
// A SoundFont setting that names no usable font: the sequencer then plays
// with the best font installed, and the user is told once why the sound is
// not the one chosen.
//
// Thread: UI thread.
#pragma once

// After a file opened: a warning naming the setting and the file, once for
// each value of the setting while the program runs.
void WarnOfUnusableSoundFontSetting();
