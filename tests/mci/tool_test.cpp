// jov300-mci as a program: it plays a WAV to its end on the null output and on
// SDL's disk output, prints the notice, and reads commands from its input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sndfile.h>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "tests/media/media_test_support.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs jov300-mci with args, feeding input to its standard input; extra holds NAME=VALUE settings.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                const std::vector<std::string>& extra = {}) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    for (const std::string& setting : extra) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(JOV_MCI_TOOL));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(JOV_MCI_TOOL, argv.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  if (!input.empty()) (void)!write(toChild[1], input.data(), input.size());
  close(toChild[1]);
  ToolRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<std::size_t>(n));
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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
  const ToolRun run = RunTool({"--null", "--timeout", "20", "open " + MciQuote(wav) + " type waveaudio alias tape1",
                               "set tape1 time format milliseconds", "status tape1 length", "play tape1 notify"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\n200\n\nnotify successful 1\n");
}

TEST_F(ToolTest, PlaysThroughSdlDiskOutputIntoTheFile) {
  const std::string wav = MakeWav(4410);
  const std::string raw = dir.File("out.raw");
  const ToolRun run = RunTool({"--timeout", "20", "open " + MciQuote(wav) + " alias tape1", "play tape1 notify"}, "",
                              {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw,
                               "SDL_DISKAUDIOFILEIN=" + dir.File("none.raw")});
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

TEST_F(ToolTest, ReadsCommandsFromItsInput) {
  const std::string wav = MakeWav(441);
  const std::string input = "# a comment\n\nopen " + MciQuote(wav) + " alias tape1\r\nstatus tape1 channels\n" +
                            "warp tape1\nstatus tape1 mode notify\n";
  const ToolRun run = RunTool({"--null"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "\n2\nerror " + std::to_string(MCIERR_UNKNOWN_COMMAND) +
                ": The command is not recognized.\nstopped\nnotify successful 1\n");
}

}  // namespace
