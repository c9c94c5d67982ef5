// SPDX-License-Identifier: GPL-3.0-or-later
// jov300-mci with a MIDI file: it opens it as a sequencer and plays it to its
// end on the null output, in real time, with a notice or waiting for the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mci/mci_quote.h"
#include "tests/media/media_test_support.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

ProgramRun RunTool(const std::vector<std::string>& args) { return RunProgram(JOV_MCI_TOOL, args); }

TEST(SequencerToolTest, PlaysAMidiFileToItsEndOnTheNullOutput) {
  ScratchDir dir;
  const std::string path = dir.File("a tune.mid");
  WriteBytes(path, TempoChangeSong());
  const ProgramRun run = RunTool(
      {"--null", "--timeout", "20", "open " + MciQuote(path) + " type sequencer alias mymidi",
       "set mymidi time format milliseconds", "status mymidi length", "play mymidi notify", "status mymidi mode"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\n1500\n\nplaying\nnotify successful 1\n");
}

TEST(SequencerToolTest, PlayWaitReturnsAtTheEndOnTheNullOutput) {
  ScratchDir dir;
  const std::string path = dir.File("tune.mid");
  WriteBytes(path, TempoChangeSong());
  const ProgramRun run = RunTool({"--null", "--timeout", "20", "open " + MciQuote(path) + " alias mymidi",
                                  "set mymidi time format milliseconds", "play mymidi from 1200 wait",
                                  "status mymidi position", "status mymidi mode"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "\n\n\n1500\nstopped\n");
}

}  // namespace
