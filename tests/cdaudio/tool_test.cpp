// jov300-mci plays a track of a disc image to its end on the null output, in
// real time, through the reader's own thread.
#include <gtest/gtest.h>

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

}  // namespace
