// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: what RestoreEnhancement reads, stores and writes to the ports.
#include <ostream>
#include <vector>

#include "tests/enhancement/enhancement_fixture.h"

namespace {

// Runs RestoreEnhancement against settings text and compares the state it leaves: the Enhancement
// flags and base, the [Temp] section, and the exact port traffic. The table cases go through one
// parameterised body on bare recording ports. The separate tests after the table cover what a
// single run on bare ports cannot show: a second restore in the same process, and a chip model
// that turns the bytes into an effect. Settings and ports have to be in place before
// RestoreEnhancement is called, since the checks look at what that one call did with them.
struct RestoreCase {
  const char* name;
  const char* settings;
  int present;
  unsigned base;
  const char* baseHex;            // [Temp] SB16BaseHex afterwards; "-" for none
  std::vector<PortAccess> ports;  // what reached the ports
  // Defaults to zero so that a row can leave it out; a refused transfer is counted here and does
  // not appear in ports.
  std::size_t refused = 0;        // transfers refused before they reached them
};

// A suite of its own, so that the plain TEST_F tests on EnhancementFixture run once and are not
// tied to the parameter table.
class Restore : public EnhancementFixture, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, ProgramsTheStoredModeOnce) {
  const RestoreCase& c = GetParam();
  WriteSettings(c.settings);
  RecordingPorts& ports = UseBarePorts();
  RestoreEnhancement();
  EXPECT_EQ(Enhancement.EnhancementPresent, c.present);
  // Without a stage the base stays 0 even when SB16Base is set: NoStageNoBaseNoPorts stores 240
  // and still expects 0.
  EXPECT_EQ(Enhancement.SoundChipBase, c.base);
  EXPECT_EQ(Stored("Temp", "SB16BaseHex"), c.baseHex);
  // The whole list is compared, so order and count matter: the index write must come before the
  // data write, and programming the mode twice would fail.
  EXPECT_EQ(ports.accesses(), c.ports);
  EXPECT_EQ(RefusedPortAccesses().size(), c.refused);
  // Only [Temp] is added: every other setting stays as the user left it.
  const std::string before = c.settings;
  const std::string after = ReadSettings();
  EXPECT_EQ(after.substr(0, before.size()), before);
  const std::string added = after.substr(before.size());
  // The added text may begin with line breaks, but the first other character must open [Temp]. For
  // "\n[Temp]..." both searches give 1.
  EXPECT_TRUE(added.empty() || added.find_first_not_of("\r\n") == added.find("[Temp]")) << added;
  // The search starts one past the bracket of [Temp], so a second new section is found. When
  // nothing was added, npos + 1 wraps to 0 and the search of the empty text finds nothing.
  EXPECT_EQ(added.find('[', added.find("[Temp]") + 1), std::string::npos) << added;
}

// The test framework needs each name to be unique and made of letters and digits, as it becomes
// part of the test's name.
const char* CaseName(const ::testing::TestParamInfo<RestoreCase>& info) { return info.param.name; }
// Found by argument-dependent lookup, so it must stay in the namespace of RestoreCase; without it
// a failure would print the struct as raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

// SB16Base is read as hexadecimal: 240 gives 576, and the index and data ports lie 4 and 5 above
// it, 580 and 581. Modes 0 to 3 send 56, 58, 60 and 62, but mode 4 sends 63, so the step of two
// does not carry on. SB16BaseHex is "0x" before the stored text, not the parsed number: zz gives
// base 0 yet "0xzz". A KSound value of 259 is 256 + 3, so 3 is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, Restore,
    ::testing::Values(
        RestoreCase{"NoStageNoBaseNoPorts", "[Resource]\nSB16Base=240\n", 0, 0, "-", {}},
        RestoreCase{"FlagsThatAreNotYes", "[OEM Option]\nHaveQSound=1\nHave3DSound=TRUE\nHaveKSound=\n", 0, 0, "-", {}},
        RestoreCase{"SurroundWithDefaults",
                    "[OEM Option]\nHaveQSound=yes\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kIndexPort, 219), Wrote(kDataPort, 56)}},
        RestoreCase{"ThreeDAtAnotherBase",
                    "[OEM Option]\nHave3DSound=YES\n[Resource]\nSB16Base=240\n[QSound]\nQSoundMode=3\n",
                    1,
                    576,
                    "0x240",
                    {Wrote(580, 219), Wrote(581, 62)}},
        RestoreCase{"ModeFour",
                    "[OEM Option]\nHave3DSound=YES\n[QSound]\nQSoundMode=4\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kIndexPort, 219), Wrote(kDataPort, 63)}},
        RestoreCase{"ModeOutOfRangeWritesOnlyTheIndex",
                    "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=7\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kIndexPort, 219)}},
        RestoreCase{"NegativeMode",
                    "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=-1\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kIndexPort, 219)}},
        RestoreCase{"SurroundAnd3DRestoreTheMode",
                    "[OEM Option]\nHaveQSound=YES\nHave3DSound=YES\n[QSound]\nQSoundMode=1\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kIndexPort, 219), Wrote(kDataPort, 58)}},
        RestoreCase{"KSoundWinsOverTheOthers",
                    "[OEM Option]\nHaveQSound=YES\nHave3DSound=YES\nHaveKSound=YES\n[QSound]\nQSoundMode=3\n"
                    "[KSound]\nKSoundMode=2\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kKSoundPort, 2)}},
        RestoreCase{"KSoundSwitchOn",
                    "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=1\nTurnKSound=on\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kKSoundPort, 3)}},
        RestoreCase{"KSoundSwitchOff",
                    "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=0\nTurnKSound=OFF\nKSoundOn=2\n"
                    "KSoundOff=1\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kKSoundPort, 1)}},
        RestoreCase{"KSoundByteIsTheLowByte",
                    "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=1\nTurnKSound=ON\nKSoundOn=259\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kKSoundPort, 3)}},
        RestoreCase{"OriginalPlatformFile",
                    "[OEM OPTION]\r\nHAVE3DSOUND=Yes\r\n[RESOURCE]\r\nSB16BASE=220\r\n[QSOUND]\r\nQSOUNDMODE=2\r\n",
                    1,
                    544,
                    "0x220",
                    {Wrote(kIndexPort, 219), Wrote(kDataPort, 60)}},
        RestoreCase{"BaseNotHexadecimal",
                    "[OEM Option]\nHaveQSound=YES\n[Resource]\nSB16Base=zz\n",
                    1,
                    0,
                    "0xzz",
                    {Wrote(4, 219), Wrote(5, 56)}},
        RestoreCase{"BaseEmpty",
                    "[OEM Option]\nHaveQSound=YES\n[Resource]\nSB16Base=\n",
                    1,
                    0,
                    "0x",
                    {Wrote(4, 219), Wrote(5, 56)}},
        // The sum would wrap around 32 bits onto low ports; it names no port
        // instead, and the transfer is refused.
        RestoreCase{"BaseHuge",
                    "[OEM Option]\nHaveKSound=YES\n[Resource]\nSB16Base=FFFFFFFF\n",
                    1,
                    0xFFFFFFFFu,
                    "0xFFFFFFFF",
                    {},
                    1}),
    CaseName);

TEST_F(EnhancementFixture, RestoreStartsFromNothingEachTime) {
  WriteSettings("[OEM Option]\nHaveKSound=YES\n");
  UseBarePorts();
  RestoreEnhancement();
  EXPECT_EQ(Enhancement.EnhancementPresent, 1);
  // Replaces the settings while the flag and base of the first restore are still set, so the zeros
  // below must come from the second call.
  WriteSettings("");
  RestoreEnhancement();
  EXPECT_EQ(Enhancement.EnhancementPresent, 0);
  EXPECT_EQ(Enhancement.SoundChipBase, 0u);
}

TEST_F(EnhancementFixture, TheRestoredModeReachesTheChipsStage) {
  WriteSettings("[OEM Option]\nHave3DSound=YES\n[QSound]\nQSoundMode=3\n");
  UseChip(ChipStage::Wide3D);
  RestoreEnhancement();
  // 0xDB is 219, the index written first; 62 is the data byte for mode 3.
  EXPECT_EQ(chip().MixerRegister(0xDB), 62);
  EXPECT_EQ(effect.Get().kind, EffectKind::Wide3D);
  EXPECT_EQ(effect.Get().level, 3u);
}

// A base that misses the chip: the writes are refused and reported, and the
// chip stays in its reset mode, bypass.
TEST_F(EnhancementFixture, AWrongBaseLeavesTheChipInBypassAndIsReported) {
  // The last character of the base is the letter O, not a zero, so parsing stops after "22" and
  // gives 0x22.
  WriteSettings("[OEM Option]\nHave3DSound=YES\n[Resource]\nSB16Base=22O\n[QSound]\nQSoundMode=3\n");
  RecordingPorts& ports = UseChip(ChipStage::Wide3D);
  RestoreEnhancement();
  EXPECT_EQ(Enhancement.SoundChipBase, 0x22u);
  EXPECT_EQ(effect.Get().level, 0u);
  // The bytes are those of a correct base, 219 then 62, but they go to 0x22 + 4 and 0x22 + 5.
  EXPECT_EQ(ports.accesses(), (std::vector<PortAccess>{{true, 0x26, 219, true}, {true, 0x27, 62, true}}));
  EXPECT_EQ(RefusedPortAccesses().size(), 2u);
  EXPECT_EQ(Stored("QSound", "QSoundMode"), "3") << "nothing stored is lost";
}

}  // namespace
