// SPDX-License-Identifier: GPL-3.0-or-later
// The chip model behind the ports: its registers, what its stage makes of
// them, and the ports it does not have.
#include <gtest/gtest.h>

#include "platform/ports/ports.h"
#include "platform/ports/recording_ports.h"
#include "platform/ports/sound_chip_model.h"

namespace {

// Bytes written with WritePortByte travel through the installed port object to a chip model, which
// keeps its registers and turns them into a kind and level in the shared EffectControl. The tests
// look at each end of that path: the registers, the effect, the recorded transfers and the list of
// refused accesses. A mixer register takes two steps, its number to base + 4 and then its value to
// base + 5. The refused list outlives a chip, so it is cleared around every test.
class ChipTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetRefusedPortAccesses(); }
  void TearDown() override { ForgetRefusedPortAccesses(); }

  // The chip is given this object and the tests read the result from it. As a member it outlives
  // the chips, which are locals of the tests.
  EffectControl effect;
};

TEST_F(ChipTest, TheSurroundRegisterIsReachedThroughTheIndexAndDataPorts) {
  SoundChipModel chip(0x220, ChipStage::Wide3D, effect);
  // While this object lives, the port functions go through it; it records each transfer and passes
  // it on to the chip.
  RecordingPorts ports(&chip);
  EXPECT_EQ(chip.MixerRegister(0xDB), 0x38) << "reset: bypass";
  EXPECT_EQ(effect.Get().kind, EffectKind::Wide3D);
  EXPECT_EQ(effect.Get().level, 0u);

  WritePortByte(0x224, 0xDB);
  WritePortByte(0x225, 0x3E);
  EXPECT_EQ(chip.MixerRegister(0xDB), 0x3E);
  WritePortByte(0x224, 0x30);
  WritePortByte(0x225, 0x99);  // another register: kept, heard by nobody
  // The index still points to 0x30, so the register must be chosen again before its value can be
  // read.
  WritePortByte(0x224, 0xDB);
  EXPECT_EQ(ReadPortByte(0x225), 0x3E);
  EXPECT_EQ(ReadPortByte(0x224), 0xDB);
  EXPECT_EQ(chip.MixerRegister(0x30), 0x99);
  EXPECT_EQ(effect.Get().level, 3u);
  // Only port transfers are recorded; looking at MixerRegister directly leaves no trace here.
  EXPECT_EQ(ports.accesses(),
            (std::vector<PortAccess>{Wrote(0x224, 0xDB), Wrote(0x225, 0x3E), Wrote(0x224, 0x30), Wrote(0x225, 0x99),
                                     Wrote(0x224, 0xDB), ReadBack(0x225, 0x3E), ReadBack(0x224, 0xDB)}));
  EXPECT_TRUE(RefusedPortAccesses().empty());
}

struct RegisterCase {
  ChipStage stage;
  bool ksoundPort;  // the byte goes to base + 0xC0D, else to the surround register
  std::uint8_t value;
  // The kind follows from the stage alone, the level from the byte written.
  EffectSetting heard;
};

class ChipHears : public ChipTest, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(ChipHears, WhatItsStageMakesOfTheRegister) {
  const RegisterCase& c = GetParam();
  SoundChipModel chip(0x240, c.stage, effect);
  // The chip is installed without a recorder, so it must be taken out again by hand before this
  // local goes away.
  SetPortIo(&chip);
  if (c.ksoundPort) {
    WritePortByte(0x240 + 0xC0D, c.value);
  } else {
    WritePortByte(0x244, 0xDB);
    WritePortByte(0x245, c.value);
  }
  SetPortIo(nullptr);
  EXPECT_EQ(effect.Get().kind, c.heard.kind);
  EXPECT_EQ(effect.Get().level, c.heard.level);
}

// On the surround register 0x38, 0x3A, 0x3C and 0x3E give levels 0 to 3, and 0x3F gives 4; 0x3B
// and 0xFF fall back to 0. The KSound port takes 0 to 3 as they are and 4 as 0. A KSound chip does
// not hear the surround register, and a chip without a stage reports no effect at all.
INSTANTIATE_TEST_SUITE_P(Values, ChipHears,
                         ::testing::Values(RegisterCase{ChipStage::Surround, false, 0x38, {EffectKind::Surround, 0}},
                                           RegisterCase{ChipStage::Surround, false, 0x3A, {EffectKind::Surround, 1}},
                                           RegisterCase{ChipStage::Surround, false, 0x3C, {EffectKind::Surround, 2}},
                                           RegisterCase{ChipStage::Surround, false, 0x3E, {EffectKind::Surround, 3}},
                                           RegisterCase{ChipStage::Surround, false, 0x3F, {EffectKind::Surround, 4}},
                                           RegisterCase{ChipStage::Surround, false, 0x3B, {EffectKind::Surround, 0}},
                                           RegisterCase{ChipStage::Surround, false, 0xFF, {EffectKind::Surround, 0}},
                                           RegisterCase{ChipStage::Wide3D, false, 0x3C, {EffectKind::Wide3D, 2}},
                                           RegisterCase{ChipStage::Wide3D, false, 0x3F, {EffectKind::Wide3D, 4}},
                                           RegisterCase{ChipStage::KSound, true, 0, {EffectKind::KSound, 0}},
                                           RegisterCase{ChipStage::KSound, true, 1, {EffectKind::KSound, 1}},
                                           RegisterCase{ChipStage::KSound, true, 3, {EffectKind::KSound, 3}},
                                           RegisterCase{ChipStage::KSound, true, 4, {EffectKind::KSound, 0}},
                                           RegisterCase{ChipStage::KSound, false, 0x3E, {EffectKind::KSound, 0}},
                                           RegisterCase{ChipStage::None, false, 0x3E, {EffectKind::None, 0}}));

TEST_F(ChipTest, PortsTheChipDoesNotHaveAreRefusedAndReportedOncePerPort) {
  SoundChipModel chip(0x220, ChipStage::Surround, effect);
  RecordingPorts ports(&chip);
  WritePortByte(0x224, 0xDB);
  WritePortByte(0x225, 0x3C);
  WritePortByte(0x226, 0x3E);            // beside the chip's ports
  WritePortByte(0x226, 0x3F);            // the same port again
  WritePortByte(0x220 + 0xC0D, 3);       // no KSound stage on this chip
  WritePortByte(0x4, 0xDB);              // a base of 0
  // Cut to 16 bits this would be 0x224, the chip's index port, and the write would choose a
  // register.
  WritePortByte(0x10224, 0xDB);          // beyond 16 bits, not cut down onto 0x224
  EXPECT_EQ(ReadPortByte(0x21F), 0xFF);  // an open bus
  EXPECT_EQ(chip.MixerRegister(0xDB), 0x3C);
  // Had the writes to 0x226 landed in the mixer, they could have shown up in these registers.
  EXPECT_EQ(chip.MixerRegister(0x3E), 0x00);
  EXPECT_EQ(chip.MixerRegister(0x3F), 0x00);
  EXPECT_EQ(effect.Get().level, 2u);

  const std::vector<std::string> refused = RefusedPortAccesses();
  // Five ports: 0x226 counts once for its two writes, then 0xE2D, 0x4, 0x10224 and the read of
  // 0x21F.
  ASSERT_EQ(refused.size(), 5u);
  EXPECT_EQ(refused[0],
            "write of 0x3E to port 0x226 refused: no such port on sound chip model at 0x220 with the "
            "surround stage");
  EXPECT_NE(refused[1].find("port 0xE2D"), std::string::npos);
  EXPECT_NE(refused[2].find("port 0x4 "), std::string::npos);
  EXPECT_NE(refused[3].find("port 0x10224"), std::string::npos);
  EXPECT_EQ(refused[4],
            "read of port 0x21F refused: no such port on sound chip model at 0x220 with the surround stage");
  int refusedTransfers = 0;
  // The recorder also counts five, but other ones: both writes to 0x226 are here, while 0x10224 is
  // turned away earlier.
  for (const PortAccess& a : ports.accesses()) refusedTransfers += a.refused;
  EXPECT_EQ(refusedTransfers, 5) << "0x10224 never reaches the chip";
}

TEST_F(ChipTest, WithoutAChipBehindItTheFakeTakesWritesAndAnswersReads) {
  RecordingPorts ports;
  ports.AnswerReads(0x3C);
  WritePortByte(0x224, 0xDB);
  EXPECT_EQ(ReadPortByte(0x225), 0x3C);
  // Take hands over the record and empties it, as the next check shows.
  EXPECT_EQ(ports.Take(), (std::vector<PortAccess>{Wrote(0x224, 0xDB), ReadBack(0x225, 0x3C)}));
  EXPECT_TRUE(ports.accesses().empty());
  // With no chip behind the recorder there is nothing to refuse a port.
  EXPECT_TRUE(RefusedPortAccesses().empty());
}

}  // namespace
