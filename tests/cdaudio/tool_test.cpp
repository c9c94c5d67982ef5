// SPDX-License-Identifier: GPL-3.0-or-later
// jov300-mci plays a track of a disc image to its end on the null output, in
// real time, through the reader's own thread; and the second track of a cue
// sheet of sound files through SDL's disk output, where its own tone is heard.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"

namespace {

ProgramRun RunTool(const std::vector<std::string>& args) { return RunProgram(JOV_MCI_TOOL, args); }

TEST(CdToolTest, PlaysATrackOfAnImageToItsEndOnTheNullOutput) {
  ScratchDir dir;
  const TestDisc disc = WriteTestDisc(dir.Path(), "tool disc", {{40}, {75}, {30}});
  ASSERT_TRUE(WritePrivateProfileString("Devices", "CDAudio", disc.cue.c_str(), "jov.ini"));
  const auto [status, out] = RunTool({"--null", "--timeout", "20", "open cdaudio", "set cdaudio time format tmsf",
                                      "status cdaudio number of tracks", "status cdaudio length track 2",
                                      "play cdaudio from 2:0:0 to 2:0:1 notify", "status cdaudio mode"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "\n\n3\n00:01:00\n\nplaying\nnotify successful 1\n");
}

// A tone of hz at half scale, seconds long, at rate.
std::vector<float> Tone(double hz, double seconds, int rate) {
  std::vector<float> samples;
  for (int f = 0; f < static_cast<int>(seconds * rate); ++f) {
    const auto s = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * f / rate));
    samples.insert(samples.end(), {s, s});
  }
  return samples;
}

// The level of hz in what SDL's disk output wrote (float stereo at 44.1 kHz), against full scale.
double LevelIn(const std::string& raw, double hz) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples;
  float frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) samples.push_back(frame[0]);
  std::complex<double> sum;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double angle = -2.0 * std::numbers::pi * hz * static_cast<double>(i) / 44100.0;
    sum += double{samples[i]} * std::complex<double>(std::cos(angle), std::sin(angle));
  }
  return samples.empty() ? 0.0 : 2.0 * std::abs(sum) / static_cast<double>(samples.size());
}

// A sheet of a WAV and a FLAC, and one of a single file holding two tracks:
// two tracks each, and a play from 2 is the second tone, heard.
TEST(CdToolTest, PlaysTheSecondTrackOfASheetOfSoundFiles) {
  ScratchDir dir;
  WriteSoundFile(dir.File("one.wav"), 2, 44100, SF_FORMAT_PCM_16, Tone(441.0, 1.0, 44100));
  WriteSoundFile(dir.File("two.flac"), 2, 48000, SF_FORMAT_PCM_16, Tone(882.0, 1.0, 48000), SF_FORMAT_FLAC);
  std::vector<float> both = Tone(441.0, 1.0, 44100);
  const std::vector<float> second = Tone(882.0, 1.0, 44100);
  both.insert(both.end(), second.begin(), second.end());
  WriteSoundFile(dir.File("both.wav"), 2, 44100, SF_FORMAT_PCM_16, both);
  const struct {
    const char* name;
    const char* sheet;
  } sheets[] = {
      {"two files",
       "FILE \"one.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"two.flac\" FLAC\nTRACK 02 AUDIO\n"
       "INDEX 01 00:00:00\n"},
      {"one file", "FILE \"both.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n"},
  };
  for (const auto& s : sheets) {
    SCOPED_TRACE(s.name);
    WriteTextFile(dir.File("album.cue"), s.sheet);
    ASSERT_TRUE(WritePrivateProfileString("Devices", "CDAudio", dir.File("album.cue").c_str(), "jov.ini"));
    const std::string raw = dir.File("out.raw");
    const ProgramRun run = RunProgram(
        JOV_MCI_TOOL,
        {"--timeout", "20", "open cdaudio", "set cdaudio time format tmsf", "status cdaudio number of tracks",
         "status cdaudio length track 2", "play cdaudio from 2 wait", "status cdaudio position"},
        "", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\n\n2\n00:01:00\n\n02:00:01:00\n");
    EXPECT_GT(LevelIn(raw, 882.0), 0.1);
    EXPECT_LT(LevelIn(raw, 441.0), 0.01);
  }
}

}  // namespace
