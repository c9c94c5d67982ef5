// jov300-mci with a MIDI file: it opens it as a sequencer and plays it to its
// end on the null output, in real time, with a notice or waiting for the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/mci/mci_quote.h"
#include "tests/media/media_test_support.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
};

ToolRun RunTool(const std::vector<std::string>& args) {
  int fromChild[2];
  if (pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fromChild[1], 1);
    close(fromChild[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(JOV_MCI_TOOL));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(JOV_MCI_TOOL, argv.data());
    _exit(127);
  }
  close(fromChild[1]);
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

TEST(SequencerToolTest, PlaysAMidiFileToItsEndOnTheNullOutput) {
  ScratchDir dir;
  const std::string path = dir.File("a tune.mid");
  WriteBytes(path, TempoChangeSong());
  const ToolRun run = RunTool({"--null", "--timeout", "20", "open " + MciQuote(path) + " type sequencer alias mymidi",
                               "set mymidi time format milliseconds", "status mymidi length", "play mymidi notify",
                               "status mymidi mode"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\n1500\n\nplaying\nnotify successful 1\n");
}

TEST(SequencerToolTest, PlayWaitReturnsAtTheEndOnTheNullOutput) {
  ScratchDir dir;
  const std::string path = dir.File("tune.mid");
  WriteBytes(path, TempoChangeSong());
  const ToolRun run = RunTool({"--null", "--timeout", "20", "open " + MciQuote(path) + " alias mymidi",
                               "set mymidi time format milliseconds", "play mymidi from 1200 wait",
                               "status mymidi position", "status mymidi mode"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\n\n1500\nstopped\n");
}

}  // namespace
