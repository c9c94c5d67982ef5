// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh settings file for each test, a UI driver that answers the forms,
// and the ports recorded on their way to a chip model at 0x220.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "enhancement/enhancement.h"
#include "platform/media/effect_control.h"
#include "platform/ports/recording_ports.h"
#include "platform/ports/sound_chip_model.h"
#include "platform/profile/profile.h"
#include "tests/support/recording_ui_driver.h"

// The chip's ports at the default base 0x220 (544).
constexpr PortAddress kIndexPort = 548;
constexpr PortAddress kDataPort = 549;
constexpr PortAddress kKSoundPort = 3629;

class EnhancementFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char directory[4096];
    GetWindowsDirectory(directory, sizeof directory);
    directory_ = directory;
    std::filesystem::create_directories(directory_);
    std::filesystem::remove(SettingsPath());
    ResetEnhancementState();
    ForgetRefusedPortAccesses();
  }
  void TearDown() override {
    ports_.reset();
    std::filesystem::remove(SettingsPath());
    ResetEnhancementState();
    ForgetRefusedPortAccesses();
  }

  std::string SettingsPath() const { return directory_ + "/jov.ini"; }
  void WriteSettings(const std::string& text) { std::ofstream(SettingsPath(), std::ios::binary) << text; }
  std::string ReadSettings() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stored value, or "-" when the key is not there.
  std::string Stored(const char* section, const char* key) const {
    char value[128];
    GetPrivateProfileString(section, key, "-", value, sizeof value, SettingsPath().c_str());
    return value;
  }

  // A chip of that stage at 0x220 behind recording ports; surround is the
  // surround register's value before the test.
  RecordingPorts& UseChip(ChipStage stage, std::uint8_t surround = SoundChipModel::kSurroundReset) {
    ports_.reset();
    chip_ = std::make_unique<SoundChipModel>(0x220, stage, effect);
    chip_->Write(kIndexPort, 0xDB);
    chip_->Write(kDataPort, surround);
    ports_ = std::make_unique<RecordingPorts>(chip_.get());
    return *ports_;
  }
  // Ports that take every write and read back answer, with no chip.
  RecordingPorts& UseBarePorts(std::uint8_t answer = 0xFF) {
    ports_.reset();
    ports_ = std::make_unique<RecordingPorts>();
    ports_->AnswerReads(answer);
    return *ports_;
  }
  SoundChipModel& chip() { return *chip_; }

  EffectControl effect;
  RecordingUiDriver ui;

 private:
  std::string directory_;
  std::unique_ptr<SoundChipModel> chip_;
  std::unique_ptr<RecordingPorts> ports_;
};
