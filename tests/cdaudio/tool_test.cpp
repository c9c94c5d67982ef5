// jov300-mci plays a track of a disc image to its end on the null output, in
// real time, through the reader's own thread.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"

namespace {

// Runs jov300-mci with args; its output and exit status.
std::pair<int, std::string> RunTool(const std::vector<std::string>& args) {
  int fromChild[2];
  if (pipe(fromChild) != 0) return {-1, ""};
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
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fromChild[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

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

}  // namespace
