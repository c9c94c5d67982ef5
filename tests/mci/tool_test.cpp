// SPDX-License-Identifier: GPL-3.0-or-later
// jov300-mci as a program: it plays a WAV to its end on the null output and on
// SDL's disk output, through the stored sound enhancement with --enhancement,
// prints the notice, and reads commands from its input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sndfile.h>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "tests/media/media_test_support.h"

namespace {

// Runs jov300-mci with args, feeding input to its standard input; extra holds NAME=VALUE settings.
ProgramRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                   const std::vector<std::string>& extra = {}) {
  return RunProgram(JOV_MCI_TOOL, args, input, extra);
}

class ToolTest : public ::testing::Test {
 protected:
  std::string MakeWav(std::size_t frames) {
    const std::string path = dir.File("short tune.wav");
    WriteSoundFile(path, 2, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(frames, 2, 1000, 3));
    return path;
  }
  ScratchDir dir;
};

TEST_F(ToolTest, PlaysToTheEndOnTheNullOutputAndPrintsTheNotice) {
  const std::string wav = MakeWav(8820);
  const ProgramRun run = RunTool({"--null", "--timeout", "20", "open " + MciQuote(wav) + " type waveaudio alias tape1",
                                  "set tape1 time format milliseconds", "status tape1 length", "play tape1 notify"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\n200\n\nnotify successful 1\n");
}

TEST_F(ToolTest, PlaysThroughSdlDiskOutputIntoTheFile) {
  const std::string wav = MakeWav(4410);
  const std::string raw = dir.File("out.raw");
  const ProgramRun run =
      RunTool({"--timeout", "20", "open " + MciQuote(wav) + " alias tape1", "play tape1 notify"}, "",
              {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw, "SDL_DISKAUDIOFILEIN=" + dir.File("none.raw")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\nnotify successful 1\n");

  std::ifstream in(raw, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<float> written(bytes.size() / sizeof(float));
  std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));
  const std::vector<float> file = ReadSoundFile(wav).samples;
  // The device ran before the play began; the tune follows its first sample.
  std::size_t start = 0;
  while (start < written.size() && written[start] != file[0]) ++start;
  ASSERT_LE(start + file.size(), written.size());
  EXPECT_TRUE(std::equal(file.begin(), file.end(), written.begin() + static_cast<std::ptrdiff_t>(start)));
}

// The side/mid energy ratio in dB of interleaved stereo.
double SideToMidDb(const std::vector<float>& stereo) {
  double mid = 0, side = 0;
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    mid += (stereo[i] + stereo[i + 1]) * (stereo[i] + stereo[i + 1]);
    side += (stereo[i] - stereo[i + 1]) * (stereo[i] - stereo[i + 1]);
  }
  return 10.0 * std::log10(side / mid);
}

// With 3D stored at its maximum, --enhancement programs the chip as the
// rack's start-up does and the play comes out wider; without it the chip
// stays in bypass and the sound is the file's.
TEST_F(ToolTest, EnhancementPlaysThroughTheStoredMode) {
  std::filesystem::create_directories(dir.File("config/jov300"));
  std::ofstream(dir.File("config/jov300/jov.ini")) << "[OEM Option]\r\nHave3DSound=YES\r\n[QSound]\r\nQSoundMode=3\r\n";
  // Noise whose side is well below its mid.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
  std::vector<float> noise(2 * 22050);
  for (std::size_t i = 0; i < noise.size(); i += 2) {
    const float common = uniform(random);
    const float own = 0.3f * uniform(random);
    noise[i] = common + own;
    noise[i + 1] = common - own;
  }
  const std::string wav = dir.File("stereo.wav");
  WriteSoundFile(wav, 2, 44100, SF_FORMAT_FLOAT, noise);
  const double fileDb = SideToMidDb(noise);

  struct Case {
    bool enhancement;
    double riseAtLeast, riseAtMost;
  };
  for (const Case& c : {Case{false, -0.01, 0.01}, Case{true, 5.0, 12.0}}) {
    SCOPED_TRACE(c.enhancement ? "--enhancement" : "without --enhancement");
    const std::string raw = dir.File(c.enhancement ? "with.raw" : "without.raw");
    std::vector<std::string> args = {"--timeout", "20", "open " + MciQuote(wav) + " alias tape1", "play tape1 wait"};
    if (c.enhancement) args.insert(args.begin(), "--enhancement");
    const ProgramRun run = RunTool(
        args, "", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw, "SDL_DISKAUDIOFILEIN=" + dir.File("none.raw")});
    EXPECT_EQ(run.status, 0);
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> written(bytes.size() / sizeof(float));
    std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));
    ASSERT_GE(written.size(), noise.size());
    const double rise = SideToMidDb(written) - fileDb;
    EXPECT_GE(rise, c.riseAtLeast);
    EXPECT_LE(rise, c.riseAtMost);
  }
}

TEST_F(ToolTest, ReadsCommandsFromItsInput) {
  const std::string wav = MakeWav(441);
  const std::string input = "# a comment\n\nopen " + MciQuote(wav) + " alias tape1\r\nstatus tape1 channels\n" +
                            "warp tape1\nstatus tape1 mode notify\n";
  const ProgramRun run = RunTool({"--null"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "\n2\nerror " + std::to_string(MCIERR_UNKNOWN_COMMAND) +
                         ": The command is not recognized.\nstopped\nnotify successful 1\n");
}

}  // namespace
