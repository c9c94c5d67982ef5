// SPDX-License-Identifier: GPL-3.0-or-later
// Looking for the disc: at start-up, on the tick while none is ready, with
// the tray open, without a drive; the identity, the orders and the stored
// program list of the disc found.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cd/cd_player.h"
#include "platform/mci/mci.h"
#include "platform/profile/profile.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/cd/cd_display_reader.h"
#include "tests/cd/cd_rack.h"

namespace {

std::vector<int> Entries(const int* order) {
  std::vector<int> entries;
  // An order ends at -1, or at kPlayOrderSize if it is full, so the size is tested before the
  // entry is read.
  for (int i = 0; i < kPlayOrderSize && order[i] != -1; ++i) entries.push_back(order[i]);
  return entries;
}

TEST_F(CdRackTest, FindsTheDiscAtStartUpAndShowsItsFirstTrack) {
  InsertDisc(kThreeTracks);
  Start();
  EXPECT_EQ(Cd.deviceOpen, 1);
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.deviceId, mciGetDeviceID("cdaudio"));
  EXPECT_EQ(Cd.trackCount, 3);
  // Lengths 0:02, 0:03 and 0:01 (their frames left out).
  EXPECT_STREQ(Cd.discId, "03-0006-0002-0001");
  EXPECT_EQ(Entries(Cd.normalOrder), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Cd.currentOrder, Cd.normalOrder);
  EXPECT_EQ(Cd.discKnown, 0);
  EXPECT_EQ(Reply("status cdaudio time format"), "tmsf");
  EXPECT_EQ(LedShown(), "01 00:00");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(PlayModeShown(), "normal");
  EXPECT_EQ(RepeatShown(), "off");
  // The current entry is red and the other two are yellow; the unused cells stay empty.
  EXPECT_EQ(GridShown(), "RYY./..../..../....");
  EXPECT_FALSE(TextLineLit());
}

TEST_F(CdRackTest, ReadsASecondsValueOfZeroAsFiftyNine) {
  // 3:00:10 and 0:00:40 (shorter than a second) count 3:59 and 0:59.
  InsertDisc({{(3 * 60) * 75 + 10, true, 1}, {40}});
  Start();
  ASSERT_EQ(Cd.discReady, 1);
  EXPECT_STREQ(Cd.discId, "02-0458-0359-0059");
}

TEST_F(CdRackTest, LoadsTheStoredProgramOnlyForADiscItsSectionCounts) {
  // The disc's identity, then the same section with the right and a wrong count.
  const std::vector<TestTrack> tracks = {{75}, {75}, {75}, {75}, {75}, {75}, {75}, {75}, {75}, {75}};
  const char* id = "10-0010-0001-0001";
  // The leading 3 does not become an entry, and 0 and 99 are outside this disc's tracks 1 to 10,
  // which leaves 5, 7 and 2.
  ASSERT_TRUE(WritePrivateProfileString(id, "LIST", " 3 5 0 7 99 2", "jovrack.ini"));
  // One less than the disc's ten tracks, so the section must not be taken as this disc's.
  ASSERT_TRUE(WritePrivateProfileString(id, "TRACKS", "9", "jovrack.ini"));
  InsertDisc(tracks);
  Start();
  ASSERT_STREQ(Cd.discId, id);
  EXPECT_EQ(Cd.discKnown, 0);
  EXPECT_TRUE(Entries(Cd.programOrder).empty());

  ASSERT_TRUE(WritePrivateProfileString(id, "TRACKS", "10", "jovrack.ini"));
  // The section is read when a disc is found, so the tray is opened and closed to make the next
  // tick look again.
  Command(kCdEject);  // open
  Command(kCdEject);  // close
  Tick();
  ASSERT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.discKnown, 1);
  EXPECT_EQ(Entries(Cd.programOrder), (std::vector<int>{5, 7, 2}));
}

TEST_F(CdRackTest, ANewDiscStartsInNormalPlayWithRepeatOffAtItsFirstTrack) {
  InsertDisc(kThreeTracks);
  Start();
  // Moves the play mode, the repeat mode and the position off their starting values, so the checks
  // below can see them put back.
  Command(kCdRandom);
  Command(kCdRepeat);
  Command(kCdNext);
  ASSERT_EQ(Cd.playMode, 1);
  Command(kCdEject);
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_EQ(Cd.repeatMode, 1);  // the tray keeps it; the next disc resets it
  Command(kCdEject);
  Tick();
  ASSERT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_EQ(Cd.repeatMode, 0);
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(Cd.currentOrder, Cd.normalOrder);
  EXPECT_EQ(Entries(Cd.randomOrder), std::vector<int>{});
  EXPECT_EQ(RepeatShown(), "off");
  EXPECT_EQ(PlayModeShown(), "normal");
}

TEST_F(CdRackTest, WithTheTrayOpenShowsDashesAndThenTheStartPosition) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdEject);
  Tick();  // the tray is open: dashes
  EXPECT_EQ(Cd.trayWasOpen, 1);
  EXPECT_EQ(LedShown(), "-- --:--");
  EXPECT_EQ(GridShown(), "..../..../..../....");
  EXPECT_EQ(PlayModeShown(), "normal");
  Command(kCdEject);
  Tick();
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.trayWasOpen, 0);  // the first position shown was the start position
  EXPECT_EQ(LedShown(), "01 00:00");
}

TEST_F(CdRackTest, WithoutADriveShowsNoDiscAndEveryCommandIsSafe) {
  UseDrive("");  // the system's drive, or the empty stand-in where there is none
  Start();
  // A machine with a real drive answers with another product name, and the checks below would then
  // depend on that drive and its disc.
  if (Reply("info cdaudio product") != "JOV300 CD audio: no CD drive") {
    GTEST_SKIP() << "this machine has a CD drive";
  }
  EXPECT_EQ(Cd.deviceOpen, 1);
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(LedShown(), "-- --:--");
  EXPECT_EQ(PlayStateShown(), "blank");
  // None of these may bring up a message when there is no disc; the box count is checked after the
  // held buttons below.
  for (unsigned command : {kCdStop, kCdPause, kCdPrevious, kCdNext, kCdEdit, kCdProgram, kCdRandom}) {
    Command(command);
  }
  HoldFor(kCdForward, 2);
  HoldFor(kCdRewind, 2);
  EXPECT_TRUE(ui.messageBoxes().empty());
  Command(kCdPlay);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "Audio CD not ready or not present.");
  EXPECT_EQ(ui.messageBoxes()[0].owner, Rack.mainWindow);
  Command(kCdEject);
  // The driver keeps the earlier boxes, so the count grows from 1 to 2 and the new one is at index
  // 1.
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_EQ(ui.messageBoxes()[1].text, "The CD audio device can not eject the media.");
  Command(kCdRepeat);
  EXPECT_EQ(Cd.repeatMode, 1);
  EXPECT_EQ(RepeatShown(), "one");
  Tick();
  EXPECT_EQ(LedShown(), "-- --:--");
}

TEST_F(CdRackTest, AMissingImageKeepsTheDeviceClosedAndIsTriedAgainOnTheTick) {
  UseDrive(dir.File("later.cue"));
  Start();
  EXPECT_EQ(Cd.deviceOpen, 0);
  EXPECT_EQ(LedShown(), "-- --:--");
  // Creates the very file the setting already names. The tick looks for a disc while none is
  // ready, so no command is needed to find it.
  disc = WriteTestDisc(dir.Path(), "later", kThreeTracks);
  Tick();
  EXPECT_EQ(Cd.deviceOpen, 1);
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(LedShown(), "01 00:00");
}

// A cue sheet of sound files with one of them missing: no disc, and Play
// says which file; once the file is there the next tick finds the disc, its
// identity from the files' lengths.
TEST_F(CdRackTest, ASheetWithAMissingSoundFileSaysWhichOnPlay) {
  WriteTextFile(dir.File("album.cue"),
                "FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"2.wav\" WAVE\nTRACK 02 AUDIO\n"
                "INDEX 01 00:00:00\n");
  UseDrive(dir.File("album.cue"));
  const std::vector<float> second(2 * 44100 * 3, 0.25f);
  WriteSoundFile(dir.File("1.wav"), 2, 44100, 2 /* SF_FORMAT_PCM_16 */, second);
  Start();
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(LedShown(), "-- --:--");
  Command(kCdPlay);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  const std::string& text = ui.messageBoxes()[0].text;
  EXPECT_EQ(text.rfind("Audio CD not ready or not present.\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("the sound file \"2.wav\" of " + dir.File("album.cue")), std::string::npos) << text;

  WriteSoundFile(dir.File("2.wav"), 2, 44100, 2 /* SF_FORMAT_PCM_16 */, std::vector<float>(2 * 44100 * 62, 0.25f));
  Tick();
  ASSERT_EQ(Cd.discReady, 1);
  EXPECT_STREQ(Cd.discId, "02-0105-0003-0102");
  EXPECT_STREQ(Cd.notReadyDetail, "");
}

TEST_F(CdRackTest, PlaysOnlyTheTracksOfSound) {
  InsertDisc({{75, false}, {75}, {75}, {75, false}});
  Start();
  ASSERT_EQ(Cd.discReady, 1);
  // Data tracks 1 and 4 still count as tracks of the disc, but the play order and the grid leave
  // them out.
  EXPECT_EQ(Cd.trackCount, 4);
  EXPECT_EQ(Entries(Cd.normalOrder), (std::vector<int>{2, 3}));
  EXPECT_EQ(GridShown(), "RY../..../..../....");
}

TEST_F(CdRackTest, ADiscOfDataOnlyIsNoAudioCd) {
  InsertDisc({{150, false}});
  Start();
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(Cd.trackCount, 0);
  EXPECT_EQ(LedShown(), "-- --:--");
  Command(kCdPlay);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "Audio CD not ready or not present.");
  // Repeat is switched on before Play is tried again: an empty order must not start playing or go
  // round with repeat set either.
  Command(kCdRepeat);
  Command(kCdRepeat);
  Command(kCdPlay);
  // A tenth of a second of sound gives a wrongly started play the chance to show itself.
  Play(kFramesPerSecond / 10);
  EXPECT_EQ(Mode(), "stopped");
  // The tray still works, and an audio disc put in is found.
  Command(kCdEject);
  EXPECT_EQ(Mode(), "open");
  // The new disc goes in while the tray is open; closing it lets the next tick find the disc.
  InsertDisc(kThreeTracks, "disc");
  Command(kCdEject);
  Tick();
  EXPECT_EQ(Cd.discReady, 1);
}

TEST_F(CdRackTest, HoldsNinetyNineTracksInEveryOrder) {
  InsertDisc(std::vector<TestTrack>(99, TestTrack{80}));
  Start();
  ASSERT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.trackCount, 99);
  EXPECT_EQ(Entries(Cd.normalOrder).size(), 99u);
  EXPECT_EQ(Cd.normalOrder[98], 99);
  Command(kCdPrevious);  // the first entry wraps to the last, all 99 counted
  EXPECT_EQ(Cd.orderIndex, 98);
  EXPECT_EQ(PositionTrack(), 99);
  // The grid shows 16 entries a page. Index 98 is on the page that begins at index 96 (98 / 16 =
  // 6) and in its third cell (98 % 16 = 2).
  EXPECT_EQ(GridShown(), "YYR./..../..../....");  // entries 97 to 99 on the last page
  Command(kCdNext);
  EXPECT_EQ(Cd.orderIndex, 0);
  Command(kCdRandom);
  std::vector<int> shuffled = Entries(Cd.randomOrder);
  ASSERT_EQ(shuffled.size(), 99u);
  // Sorting brings equal entries together, which std::unique needs in order to find a track that
  // was drawn twice.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled.front(), 1);
  EXPECT_EQ(std::unique(shuffled.begin(), shuffled.end()), shuffled.end());
  // No Play command was sent: choosing random play started the disc.
  EXPECT_EQ(Mode(), "playing");
}

}  // namespace
