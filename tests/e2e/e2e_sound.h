// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of jov300-e2e-sound (e2e_sound.cpp lists what each does).
#pragma once

#include <cstddef>

// SDL's disk output and input: float32 stereo frames at 44100 Hz.
constexpr double kOutputRate = 44100.0;
constexpr std::size_t kOutputFrameBytes = 2 * sizeof(float);

// The commands: each takes the words after its name, as many as its row in
// the table of e2e_sound.cpp says, and returns the exit status.
int WriteTone(char** args, int count);
int WriteRaw(char** args, int count);
int WriteNoise(char** args, int count);
int WriteDisc(char** args, int count);
int MeasureLevel(char** args, int count);
int MeasureSequence(char** args, int count);
int MeasureTake(char** args, int count);
int MeasureSpan(char** args, int count);
int MeasurePitch(char** args, int count);
int MeasureWidth(char** args, int count);
int MeasureFrames(char** args, int count);
int MeasureTrack(char** args, int count);
int MeasureTracks(char** args, int count);
