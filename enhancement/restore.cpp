// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancement state and its restore at start-up.
#include "enhancement/chip_registers.h"
#include "enhancement/enhancement.h"
#include "enhancement/enhancement_settings.h"

// Holds the shared enhancement state and programs the chip from jov.ini at start-up. The port base
// is stored as hexadecimal text before it is read back, and only then is a register written.
// KSound takes one byte, while surround and 3D share the mode in QSoundMode.
EnhancementState Enhancement = {};

void ResetEnhancementState() { Enhancement = {}; }

void RestoreEnhancement() {
  ResetEnhancementState();
  const OemFlags flags = ReadOemFlags();
  if (flags.Count() == 0) return;

  Enhancement.EnhancementPresent = 1;
  StoreSoundChipBaseHex();
  const unsigned base = ReadSoundChipBase();
  Enhancement.SoundChipBase = base;

  if (!flags.ksound) {
    const int mode = ReadSettingInt("QSound", "QSoundMode", 0);
    SelectSurroundRegister(base);
    std::uint8_t value = 0;
    // A mode without a register value writes no data, though the register is already selected.
    if (SurroundValueOfMode(mode, &value)) WriteSurroundData(base, value);
    return;
  }
  int byte = 0;
  if (ReadSettingInt("KSound", "KSoundControl", 2) == 2) {
    byte = ReadSettingInt("KSound", "KSoundMode", 0);
  } else if (ReadSettingWord("KSound", "TurnKSound", "OFF", "ON")) {
    byte = ReadSettingInt("KSound", "KSoundOn", 3);
  } else {
    byte = ReadSettingInt("KSound", "KSoundOff", 0);
  }
  WriteKSoundByte(base, byte);
}
