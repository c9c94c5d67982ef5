// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ports/sound_chip_model.h"

#include <cstdio>

// Plays the chip's ports over a few registers and turns their contents into an effect setting. A
// transfer is first decoded against base and stage; a write then stores its byte and, unless it
// only selects an index, drives the effect control. Setting the surround level takes two writes in
// order: 0xDB to the index port, then the value to the data port. The index stays selected until
// it is written again.
const char* ChipStageName(ChipStage stage) {
  switch (stage) {
    case ChipStage::Surround:
      return "surround";
    case ChipStage::Wide3D:
      return "3D";
    case ChipStage::KSound:
      return "KSound";
    case ChipStage::None:
      break;
  }
  return "no effect";
}

unsigned SurroundLevelOf(std::uint8_t value) {
  switch (value) {
    case 0x3A:
      return 1;
    case 0x3C:
      return 2;
    case 0x3E:
      return 3;
    case 0x3F:
      return 4;
    default:
      return 0;
  }
}

SoundChipModel::SoundChipModel(PortAddress base, ChipStage stage, EffectControl& effect)
    : base_(base), stage_(stage), effect_(effect) {
  mixer_[kSurroundRegister] = kSurroundReset;
  // Replaces whatever setting an earlier model left in the effect control.
  Drive();
}

SoundChipModel::Port SoundChipModel::Decode(PortAddress port) const {
  // Tested before the subtraction, which is unsigned and would wrap for a port below the base.
  // With base 0x220, port 0x225 gives 5, the data port.
  if (port < base_ || port >= kPortLimit) return Port::None;
  switch (port - base_) {
    case kMixerIndexPort:
      return Port::Index;
    case kMixerDataPort:
      return Port::Data;
    case kKSoundPort:
      return stage_ == ChipStage::KSound ? Port::KSound : Port::None;
    default:
      return Port::None;
  }
}

bool SoundChipModel::Write(PortAddress port, std::uint8_t value) {
  switch (Decode(port)) {
    case Port::Index:
      index_ = value;
      return true;
    case Port::Data:
      // A byte index cannot leave the 256 entries, so no range check is needed.
      mixer_[index_] = value;
      Drive();
      return true;
    case Port::KSound:
      ksound_ = value;
      Drive();
      return true;
    case Port::None:
      break;
  }
  return false;
}

bool SoundChipModel::Read(PortAddress port, std::uint8_t* value) {
  switch (Decode(port)) {
    case Port::Index:
      *value = index_;
      return true;
    case Port::Data:
      *value = mixer_[index_];
      return true;
    case Port::KSound:
      *value = ksound_;
      return true;
    case Port::None:
      break;
  }
  return false;
}

std::string SoundChipModel::Describe() const {
  char text[96];
  const auto base = static_cast<unsigned>(base_);
  if (stage_ == ChipStage::None) {
    std::snprintf(text, sizeof text, "sound chip model at 0x%X with no effect stage", base);
  } else {
    std::snprintf(text, sizeof text, "sound chip model at 0x%X with the %s stage", base, ChipStageName(stage_));
  }
  return text;
}

void SoundChipModel::Drive() {
  EffectSetting setting;
  switch (stage_) {
    case ChipStage::Surround:
      setting = {EffectKind::Surround, SurroundLevelOf(mixer_[kSurroundRegister])};
      break;
    case ChipStage::Wide3D:
      setting = {EffectKind::Wide3D, SurroundLevelOf(mixer_[kSurroundRegister])};
      break;
    case ChipStage::KSound:
      // Level 3 passes through and 4 becomes 0; the surround register plays no part in this stage.
      setting = {EffectKind::KSound, ksound_ <= 3 ? ksound_ : 0u};
      break;
    case ChipStage::None:
      break;
  }
  // Without a stage, the default-constructed setting is sent.
  effect_.Set(setting);
}
