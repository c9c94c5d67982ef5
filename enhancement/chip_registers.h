// SPDX-License-Identifier: GPL-3.0-or-later
// The chip's effect registers as the forms use them: the surround register
// behind the mixer index and data ports (base + 4, base + 5) and the KSound
// port (base + 0xC0D), with the values of the surround/3D modes.
#pragma once

#include <cstdint>

constexpr unsigned kMixerIndexOffset = 4;
constexpr unsigned kMixerDataOffset = 5;
constexpr unsigned kKSoundPortOffset = 3085;          // 0xC0D
constexpr std::uint8_t kSurroundRegisterIndex = 219;  // 0xDB

// Modes 0..4 ("QSoundMode") and their register values.
constexpr int kSurroundModes = 5;
constexpr std::uint8_t kSurroundModeValue[kSurroundModes] = {56, 58, 60, 62, 63};

// True with the register value when mode is 0..4.
bool SurroundValueOfMode(int mode, std::uint8_t* value);
// True with the mode when value is one of the five mode values.
bool SurroundModeOfValue(std::uint8_t value, int* mode);

// Selects the surround register: 219 to base + 4.
void SelectSurroundRegister(unsigned base);
// The data byte, right after the selection: base + 5.
void WriteSurroundData(unsigned base, std::uint8_t value);
// Selects the register and reads it back.
std::uint8_t ReadSurroundRegister(unsigned base);
// Selects the register and writes value to it.
void WriteSurroundRegister(unsigned base, std::uint8_t value);
// The KSound byte: the low byte of value to base + 0xC0D, with no index.
void WriteKSoundByte(unsigned base, int value);
