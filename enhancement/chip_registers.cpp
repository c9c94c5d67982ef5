// SPDX-License-Identifier: GPL-3.0-or-later
#include "enhancement/chip_registers.h"

#include <cstdint>
#include <limits>

#include "platform/ports/ports.h"

namespace {

// A base near the top of the range must not wrap around onto low ports.
PortAddress PortAt(unsigned base, unsigned offset) {
  // Added in 64 bits, so the sum itself cannot wrap. If PortAddress has 16 bits, base 0xFFFE with
  // offset 5 gives 0xFFFF, not port 3.
  const std::uint64_t port = std::uint64_t{base} + offset;
  return port > std::numeric_limits<PortAddress>::max() ? std::numeric_limits<PortAddress>::max()
                                                        : static_cast<PortAddress>(port);
}

}  // namespace

bool SurroundValueOfMode(int mode, std::uint8_t* value) {
  // On false, value is left untouched, so the caller must test the result.
  if (mode < 0 || mode >= kSurroundModes) return false;
  *value = kSurroundModeValue[mode];
  return true;
}

bool SurroundModeOfValue(std::uint8_t value, int* mode) {
  // The values are not evenly spaced, so the table is searched: 63 gives mode 4, 61 gives none.
  for (int m = 0; m < kSurroundModes; ++m) {
    if (kSurroundModeValue[m] == value) {
      *mode = m;
      return true;
    }
  }
  return false;
}

void SelectSurroundRegister(unsigned base) { WritePortByte(PortAt(base, kMixerIndexOffset), kSurroundRegisterIndex); }

void WriteSurroundData(unsigned base, std::uint8_t value) { WritePortByte(PortAt(base, kMixerDataOffset), value); }

std::uint8_t ReadSurroundRegister(unsigned base) {
  // The data port serves the register selected last, so the selection must come first.
  SelectSurroundRegister(base);
  return ReadPortByte(PortAt(base, kMixerDataOffset));
}

void WriteSurroundRegister(unsigned base, std::uint8_t value) {
  SelectSurroundRegister(base);
  WriteSurroundData(base, value);
}

void WriteKSoundByte(unsigned base, int value) {
  // The cast keeps the low eight bits: 256 writes 0, and -1 writes 255.
  WritePortByte(PortAt(base, kKSoundPortOffset), static_cast<std::uint8_t>(value));
}
