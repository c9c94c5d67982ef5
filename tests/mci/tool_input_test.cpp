// SPDX-License-Identifier: GPL-3.0-or-later
// jov300-mci given what no one means to give it: NUL bytes in a line, timeouts
// that are no number of seconds, replies longer than a line buffer, input
// that stays open while notices come, and a stop signal while it waits.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sndfile.h>

#include "platform/mci/mci.h"
#include "platform/mci/mci_errors.h"
#include "platform/mci/mci_quote.h"
#include "tests/media/media_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// jov300-mci running with pipes on its three standard streams.
class RunningTool {
 public:
  // environment holds NAME=VALUE settings added to the test's own.
  explicit RunningTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
      std::vector<char*> argv{const_cast<char*>(JOV_MCI_TOOL)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(JOV_MCI_TOOL, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
  }
  ~RunningTool() {
    CloseInput();
    if (pid_ > 0 && status_ < 0) Finish(std::chrono::seconds(30));
    if (output_ >= 0) close(output_);
    if (errors_ >= 0) close(errors_);
  }

  void Write(const std::string& bytes) { ASSERT_EQ(write(input_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  // Reads standard output until it holds text or the time is up; true when it does.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds within) {
    const auto deadline = Clock::now() + within;
    while (out.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return out.find(text) != std::string::npos;
    }
    return true;
  }

  // Reads everything to the end and waits for the exit; the exit status, -1 when it was killed at the limit.
  int Finish(std::chrono::seconds within) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline && (output_ >= 0 || errors_ >= 0)) {
      ReadSome(
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    }
    if (output_ >= 0 || errors_ >= 0) kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    peakKiB = usage.ru_maxrss;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    endedBy_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return status_;
  }

  void Signal(int signal) { kill(pid_, signal); }
  // The signal that ended the program, 0 when it exited.
  int EndedBy() const { return endedBy_; }

  std::string out;
  std::string err;
  long peakKiB = 0;  // the largest resident size the tool had

 private:
  bool ReadSome(int milliseconds) {
    pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    if (poll(fds, 2, milliseconds) <= 0) return false;
    char buffer[65536];
    int* fdOf[2] = {&output_, &errors_};
    std::string* textOf[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
      if (*fdOf[i] < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(*fdOf[i], buffer, sizeof buffer);
      if (n > 0) {
        textOf[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(*fdOf[i]);
        *fdOf[i] = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  int status_ = -1;
  int endedBy_ = 0;
};

class ToolInputTest : public ::testing::Test {
 protected:
  std::string MakeWav(const std::string& path, std::size_t frames) {
    WriteSoundFile(path, 2, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(frames, 2));
    return path;
  }
  ScratchDir dir;
};

TEST_F(ToolInputTest, ALineWithANulIsNotSentAndNothingIsAwaited) {
  // Sent as far as its NUL, "play t" would ask for no notice, while the line
  // shows "notify": the tool would wait an hour for a notice that never comes.
  RunningTool tool({"--null"});
  tool.Write("open new type waveaudio alias t\n");
  tool.Write(std::string("play t\0 notify\n", 15));
  tool.Write("status t mode\n");
  tool.CloseInput();
  EXPECT_EQ(tool.Finish(std::chrono::seconds(20)), 1);
  EXPECT_EQ(tool.out, "\nerror: line 2 holds a NUL byte and was not sent\nstopped\n");
}

TEST_F(ToolInputTest, TimeoutsThatAreNoSecondsAreRefused) {
  for (const char* value : {"abc", "-1", "inf", "nan", "1e300", "", "5s", "0x10", "1e3", "1.5", " 5", "5 ", "+5",
                            "31622401", "99999999999999999999"}) {
    RunningTool tool({"--null", "--timeout", value, "open new type waveaudio alias t"});
    EXPECT_EQ(tool.Finish(std::chrono::seconds(20)), 64) << value;
    EXPECT_EQ(tool.out, "") << value;
    EXPECT_NE(tool.err.find("--timeout"), std::string::npos) << value;
  }
  for (const char* value : {"0", "2", "31622400"}) {
    RunningTool tool({"--null", "--timeout", value, "open new type waveaudio alias t"});
    EXPECT_EQ(tool.Finish(std::chrono::seconds(20)), 0) << value;
  }
}

// A line far beyond the longest command is refused as too long, and is never
// held whole: the tool reads it in blocks and keeps a command's length of it.
TEST_F(ToolInputTest, AnOverlongLineIsRefusedWithoutBeingHeldWhole) {
  const auto run = [](std::size_t lineMiB) {
    auto tool = std::make_unique<RunningTool>(std::vector<std::string>{"--null"});
    tool->Write("open new type waveaudio alias t\n");
    const std::string block(1 << 20, 'x');
    for (std::size_t i = 0; i < lineMiB; ++i) tool->Write(block);
    tool->Write("\nstatus t mode\n");
    tool->CloseInput();
    EXPECT_EQ(tool->Finish(std::chrono::seconds(60)), lineMiB > 0 ? 1 : 0);
    return tool;
  };
  const auto plain = run(0);
  const auto overlong = run(256);
  EXPECT_EQ(overlong->out, "\nerror " + std::to_string(MCIERR_COMMAND_TOO_LONG) +
                               ": The command is too long to be a command.\nstopped\n");
  EXPECT_LT(overlong->peakKiB - plain->peakKiB, 16 * 1024) << "KiB more than with no such line";
}

TEST_F(ToolInputTest, ALongReplyIsPrintedWhole) {
  std::string folder = dir.Path();
  for (int level = 0; level < 6; ++level) {
    folder += "/" + std::string(200, static_cast<char>('a' + level));
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  }
  // libsndfile takes no name this long; the file is written short and moved there.
  const std::string wav = folder + "/tune.wav";
  ASSERT_EQ(rename(MakeWav(dir.File("tune.wav"), 441).c_str(), wav.c_str()), 0);
  ASSERT_GT(wav.size(), 1200u);
  RunningTool tool({"--null", "open " + MciQuote(wav) + " alias t", "info t file"});
  EXPECT_EQ(tool.Finish(std::chrono::seconds(20)), 0);
  EXPECT_EQ(tool.out, "\n" + wav + "\n");
}

TEST_F(ToolInputTest, NoticesComeWhileTheInputWaits) {
  const std::string wav = MakeWav(dir.File("short.wav"), 441);
  RunningTool tool({"--null"});
  tool.Write("open " + MciQuote(wav) + " alias t\nplay t notify\n");
  // The next line does not come until the notice has been seen.
  EXPECT_TRUE(tool.WaitForOutput("notify successful", std::chrono::seconds(10))) << tool.out;
  tool.Write("status t mode\n");
  tool.CloseInput();
  EXPECT_EQ(tool.Finish(std::chrono::seconds(20)), 0);
  EXPECT_EQ(tool.out, "\n\nnotify successful 1\nstopped\n");
}

TEST_F(ToolInputTest, VerboseShowsTheCdDriveReportAndAnErrorSaysWhy) {
  const std::string cue = dir.File("disc.cue");
  std::ofstream(cue) << "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                        "  TRACK 03 AUDIO\n    INDEX 01 00:10:00\n";
  ASSERT_EQ(mkdir(dir.File("config").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("config/jov300").c_str(), 0755), 0);
  std::ofstream(dir.File("config/jov300/jov.ini")) << "[Devices]\nCDAudio=" << cue << "\n";
  RunningTool tool({"--null", "--verbose", "open cdaudio"});
  EXPECT_EQ(tool.Finish(std::chrono::seconds(20)), 1);
  const std::string why = "line 4: TRACK 3 does not follow track 1";
  EXPECT_EQ(tool.out.rfind("error " + std::to_string(MCIERR_FILE_CORRUPT) + ": ", 0), 0u) << tool.out;
  EXPECT_NE(tool.out.find(why), std::string::npos) << tool.out;
  EXPECT_NE(tool.err.find("jov300-mci: [Devices] CDAudio names " + cue), std::string::npos) << tool.err;
  EXPECT_NE(tool.err.find(why), std::string::npos) << tool.err;
}

}  // namespace

namespace {

// Whatever the output and wherever the tool waits (a command's "wait", the
// next line of its input), SIGINT, SIGTERM and SIGHUP end it soon, its devices
// closed: what it played stops growing.
TEST_F(ToolInputTest, AStopSignalEndsItWhereverItWaits) {
  const std::string wav = MakeWav(dir.File("long.wav"), 44100 * 30);
  const std::string raw = dir.File("out.raw");
  const std::vector<std::string> disk = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw,
                                         "SDL_DISKAUDIOFILEIN=" + dir.File("none.raw")};
  struct Case {
    const char* name;
    int signal;
    bool sdl;
    bool waitInCommand;  // else in its input, with the play running
  };
  static const Case kCases[] = {
      {"SIGTERM, SDL, in a wait", SIGTERM, true, true},
      {"SIGINT, SDL, in the input", SIGINT, true, false},
      {"SIGHUP, SDL, in a wait", SIGHUP, true, true},
      {"SIGINT, null output, in a wait", SIGINT, false, true},
      {"SIGTERM, null output, in the input", SIGTERM, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::remove(raw.c_str());
    RunningTool tool(c.sdl ? std::vector<std::string>{} : std::vector<std::string>{"--null"},
                     c.sdl ? disk : std::vector<std::string>{});
    tool.Write("open " + MciQuote(wav) + " alias t\n");
    tool.Write(c.waitInCommand ? "play t wait\n" : "play t\n");
    ASSERT_TRUE(tool.WaitForOutput("\n", std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the play is under way
    const auto sent = Clock::now();
    tool.Signal(c.signal);
    tool.Finish(std::chrono::seconds(10));
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(2));
    EXPECT_EQ(tool.EndedBy(), c.signal);
    EXPECT_EQ(tool.out, "\n" + std::string(c.waitInCommand ? "" : "\n"));
    if (c.sdl) {
      struct stat before {};
      ASSERT_EQ(stat(raw.c_str(), &before), 0);
      EXPECT_GT(before.st_size, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      struct stat after {};
      ASSERT_EQ(stat(raw.c_str(), &after), 0);
      EXPECT_EQ(after.st_size, before.st_size);
    }
  }
}

}  // namespace
