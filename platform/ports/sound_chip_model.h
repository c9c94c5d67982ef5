// SPDX-License-Identifier: GPL-3.0-or-later
// The model of the sound chip that the program's port transfers reach.
//
// Its ports, from its base:
// - base + 4, the mixer index port: selects one of the 256 mixer registers
//   (read: the selected index);
// - base + 5, the mixer data port: writes or reads the selected register;
// - base + 0xC0D, the KSound port (only on a chip with the KSound stage): one
//   register, written and read directly.
// Every other port is not the chip's: transfers to it are refused.
//
// Mixer register 0xDB is the surround register of the surround and 3D
// stages: 0x38 bypass, 0x3A minimum, 0x3C medium, 0x3E maximum, 0x3F the
// strongest setting; any other value bypasses. The KSound register holds the
// level: 0 bypass, 1 minimum, 2 medium, 3 maximum; any other byte bypasses.
// After each write the model sets the effect control to what its stage makes
// of its registers, so the engine's effect stage plays it.
//
// A new chip is in its reset state: every register 0 but the surround
// register, which holds 0x38: the stage bypasses.
//
// Thread: UI thread; the effect control is what the audio thread reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/media/effect_control.h"
#include "platform/ports/ports.h"

enum class ChipStage { None, Surround, Wide3D, KSound };

const char* ChipStageName(ChipStage stage);  // "no effect", "surround", "3D", "KSound"

class SoundChipModel final : public PortIo {
 public:
  static constexpr PortAddress kDefaultBase = 0x220;
  static constexpr PortAddress kMixerIndexPort = 4;
  static constexpr PortAddress kMixerDataPort = 5;
  static constexpr PortAddress kKSoundPort = 0xC0D;
  static constexpr std::uint8_t kSurroundRegister = 0xDB;
  static constexpr std::uint8_t kSurroundReset = 0x38;

  SoundChipModel(PortAddress base, ChipStage stage, EffectControl& effect = SharedEffectControl());

  bool Write(PortAddress port, std::uint8_t value) override;
  bool Read(PortAddress port, std::uint8_t* value) override;
  std::string Describe() const override;

  PortAddress Base() const { return base_; }
  ChipStage Stage() const { return stage_; }
  std::uint8_t MixerRegister(std::uint8_t index) const { return mixer_[index]; }
  std::uint8_t KSoundRegister() const { return ksound_; }

 private:
  enum class Port { Index, Data, KSound, None };
  Port Decode(PortAddress port) const;
  void Drive();

  PortAddress base_;
  ChipStage stage_;
  EffectControl& effect_;
  std::uint8_t index_ = 0;
  std::array<std::uint8_t, 256> mixer_{};
  std::uint8_t ksound_ = 0;
};

// The level (0..4) the surround register's value gives.
unsigned SurroundLevelOf(std::uint8_t value);
