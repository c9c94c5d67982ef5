// SPDX-License-Identifier: GPL-3.0-or-later
// The factory sets the chip model up as the card jov.ini describes.
#include "platform/ports/port_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile/profile.h"

namespace {

// Each case writes a jov.ini, reads the chip settings from it, then has the port backend made anew
// and checks that it is a chip model with the same base and stage. The settings file and the
// backend are shared by the whole process, so the file is written before the backend is reset, and
// both are put back after each case.
void WriteSettings(const std::string& text) {
  char directory[4096];
  GetWindowsDirectory(directory, sizeof directory);
  std::filesystem::create_directories(directory);
  std::ofstream(std::string(directory) + "/jov.ini", std::ios::binary) << text;
}

struct FactoryCase {
  const char* settings;
  ChipStage stage;
  PortAddress base;
  bool baseRefused;
};

class PortFactory : public ::testing::TestWithParam<FactoryCase> {
 protected:
  void TearDown() override {
    // The file is emptied before the reset, so a backend made later finds nothing of this case.
    WriteSettings("");
    ResetPortBackend();
  }
};

TEST_P(PortFactory, MakesTheCardTheSettingsDescribe) {
  const FactoryCase& c = GetParam();
  WriteSettings(c.settings);
  std::string report;
  const SoundChipSettings chip = ReadSoundChipSettings(&report);
  EXPECT_EQ(chip.stage, c.stage);
  EXPECT_EQ(chip.base, c.base);
  // The report must name a refused base, and must not do so when the base is good or simply
  // absent.
  EXPECT_EQ(report.find("names no port base") != std::string::npos, c.baseRefused) << report;

  ResetPortBackend();
  const auto* model = dynamic_cast<const SoundChipModel*>(&PortBackend());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Base(), c.base);
  EXPECT_EQ(model->Stage(), c.stage);
  EXPECT_NE(PortBackendReport().find("no direct port access"), std::string::npos);
  EXPECT_NE(PortBackendReport().find(model->Describe()), std::string::npos);
}

// KSound wins over surround, and surround over 3D. Only "yes" counts, in any letter case; TRUE and
// 1 do not. The base is hexadecimal without a prefix, so "240" is 0x240 and "0x220" is refused. A
// refused base falls back to 0x220, which is why 100000220 needs the flag: cut to 32 bits it would
// give the same address. With F400 the KSound port would be 0xF400 + 0xC0D = 0x1000D, beyond 16
// bits.
INSTANTIATE_TEST_SUITE_P(
    Values, PortFactory,
    ::testing::Values(
        FactoryCase{"", ChipStage::None, 0x220, false},
        FactoryCase{"[OEM Option]\nHave3DSound=YES\n", ChipStage::Wide3D, 0x220, false},
        FactoryCase{"[oem option]\r\nhaveqsound=yes\r\n[Resource]\r\nSB16Base=240\r\n", ChipStage::Surround, 0x240,
                    false},
        FactoryCase{"[OEM Option]\nHaveQSound=YES\nHave3DSound=YES\n", ChipStage::Surround, 0x220, false},
        FactoryCase{"[OEM Option]\nHaveQSound=YES\nHave3DSound=YES\nHaveKSound=Yes\n", ChipStage::KSound, 0x220, false},
        FactoryCase{"[OEM Option]\nHave3DSound=TRUE\nHaveKSound=1\n", ChipStage::None, 0x220, false},
        FactoryCase{"[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=2a0\n", ChipStage::KSound, 0x2A0, false},
        FactoryCase{"[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=zz\n", ChipStage::KSound, 0x220, true},
        FactoryCase{"[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=\n", ChipStage::KSound, 0x220, true},
        FactoryCase{"[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=100000220\n", ChipStage::KSound, 0x220, true},
        FactoryCase{"[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=F400\n", ChipStage::KSound, 0x220, true},
        FactoryCase{"[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=0x220\n", ChipStage::KSound, 0x220, true}));

}  // namespace
