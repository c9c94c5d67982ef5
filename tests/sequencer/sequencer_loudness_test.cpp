// SPDX-License-Identifier: GPL-3.0-or-later
// How loud MIDI comes out: a band's song at unity levels as loud as music on
// CD, with either set the set-up installs; a dense song never above the true
// peak ceiling; each SoundFont measured once, its gain kept until it changes.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/media/loudness_meter.h"
#include "platform/media/soundfont_loudness.h"
#include "tests/sequencer/band_songs.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

struct Font {
  const char* name;
  const char* path;
};
// The small set and the full one, both installed by the set-up.
const Font kFonts[] = {
    {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
    {"FluidR3", "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
};

double Db(double x) { return 20.0 * std::log10(x); }

double Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

class SequencerLoudnessTest : public SequencerTest, public ::testing::WithParamInterface<Font> {
 protected:
  std::vector<float> PlayWhole(const std::string& name, const Bytes& song) {
    SetSoundFontSetting(GetParam().path);
    OpenMidi(MakeFile(name, song));
    const unsigned ms = static_cast<unsigned>(std::stoul(Reply("status mymidi length")));
    Reply("play mymidi");
    std::vector<float> out = Render(static_cast<std::size_t>(ms) * 441 / 10 + 44100);
    Reply("close mymidi");
    return out;
  }
};

TEST_P(SequencerLoudnessTest, ABandsSongIsAsLoudAsMusicOnCd) {
  const std::vector<float> out = PlayWhole("band.mid", BandSong());
  const Loudness loudness = MeasureLoudness(out.data(), out.size() / 2);
  SCOPED_TRACE(testing::Message() << loudness.integratedLufs << " LUFS, " << loudness.truePeakDbtp << " dBTP");
  EXPECT_NEAR(loudness.integratedLufs, kMidiTargetLufs, 2.0);
  EXPECT_GE(Db(Rms(out)), -20.0);
  EXPECT_LE(Db(Rms(out)), -13.0);
  EXPECT_LE(Peak(out), 0.9);
}

TEST_P(SequencerLoudnessTest, ADenseSongStaysBelowTheTruePeakCeiling) {
  const std::vector<float> out = PlayWhole("dense.mid", DenseSong());
  const Loudness loudness = MeasureLoudness(out.data(), out.size() / 2);
  EXPECT_LE(loudness.truePeakDbtp, -1.0);
}

// The cache's lines for path: the gain in decibels, then the font's identity, which ends with its path.
std::vector<std::pair<double, std::string>> KeptFor(const std::string& path) {
  std::vector<std::pair<double, std::string>> lines;
  std::ifstream in(SoundFontLoudnessCache());
  std::string line;
  while (std::getline(in, line)) {
    if (line.ends_with(" " + path)) lines.emplace_back(std::stod(line), line.substr(line.find(' ') + 1));
  }
  return lines;
}

class SoundFontGainTest : public SequencerTest {
 protected:
  double ChordRms() {
    OpenMidi(MakeFile("chord.mid", ChordSong(0, 1000)));
    Reply("play mymidi");
    const double rms = Rms(Render(22050));
    Reply("close mymidi");
    return rms;
  }
};

TEST_F(SoundFontGainTest, EachFontIsMeasuredOnceAndKeptUntilItChanges) {
  const std::string font = dir.File("gm.sf2");
  std::filesystem::copy_file(kFonts[0].path, font);
  SetSoundFontSetting(font);
  const double first = ChordRms();
  auto kept = KeptFor(font);
  ASSERT_EQ(kept.size(), 1u);
  const double measured = kept[0].first;
  EXPECT_GT(measured, 0.0);  // the small set is quieter than music on CD

  // What is kept is what plays: 6.02 dB less is half the level.
  {
    std::ofstream out(SoundFontLoudnessCache());
    out << (measured - 6.0206) << " " << kept[0].second << "\n";
  }
  EXPECT_NEAR(ChordRms() / first, 0.5, 0.005);
  EXPECT_EQ(KeptFor(font).size(), 1u);

  // A font that changed is measured again, and its old line goes.
  struct timespec times[2] = {{0, UTIME_NOW}, {1000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, font.c_str(), times, 0), 0);
  EXPECT_NEAR(ChordRms() / first, 1.0, 1e-6);
  kept = KeptFor(font);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(kept[0].first, measured, 0.001);
}

TEST_F(SoundFontGainTest, ACacheThatCannotBeWrittenOnlyMeansMeasuringAgain) {
  const char* old = std::getenv("XDG_CACHE_HOME");
  const std::string saved = old == nullptr ? "" : old;
  const std::string blocked = dir.File("not a folder");
  WriteBytes(blocked, {'x'});
  setenv("XDG_CACHE_HOME", blocked.c_str(), 1);
  SetSoundFontSetting(kFonts[0].path);
  const double a = ChordRms();
  const double b = ChordRms();
  setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  EXPECT_GT(a, 1e-3);
  EXPECT_DOUBLE_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(BothSets, SequencerLoudnessTest, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
