// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of the enhancement stages in jov.ini, read and written as the
// stored files expect: words upper-cased before they are compared, numbers
// read with the "0x" prefix marking hexadecimal and written as decimal text.
// Every call builds the settings file's path anew.
#pragma once

// Which stages [OEM Option] names ("YES" in any letter case).
struct OemFlags {
  bool qsound = false;
  bool threeD = false;
  bool ksound = false;

  int Count() const { return int{qsound} + int{threeD} + int{ksound}; }
};

// The stage that is in use when the flags name several: KSound, which
// start-up programs whenever it is named, then surround, then 3D.
enum class EnhancementStage { None, Surround, ThreeD, KSound };

OemFlags ReadOemFlags();
EnhancementStage StageInUse(const OemFlags& flags);

// True when the value, upper-cased, is exactly word ("YES", "ON").
bool ReadSettingWord(const char* section, const char* key, const char* defaultValue, const char* word);
// The value as GetPrivateProfileInt reads it, taken as the signed number
// the original program held (so "-1" is -1).
int ReadSettingInt(const char* section, const char* key, int defaultValue);
void WriteSettingInt(const char* section, const char* key, int value);
void WriteSettingText(const char* section, const char* key, const char* value);

// Writes "0x" followed by [Resource] SB16Base (default "220") as
// [Temp] SB16BaseHex, as start-up does.
void StoreSoundChipBaseHex();
// [Temp] SB16BaseHex as an integer, 544 when it is missing.
unsigned ReadSoundChipBase();
