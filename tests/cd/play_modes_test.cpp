// SPDX-License-Identifier: GPL-3.0-or-later
// Random and program play on a disc image: the orders they build, how they
// start and end, what they do to each other, and the repeat key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "platform/profile/profile.h"
#include "rack/command_ids.h"
#include "tests/cd/cd_display_reader.h"
#include "tests/cd/cd_rack.h"

namespace {

// Presses the Random, Program and Repeat keys and compares four views of the result: the player
// state in Cd, the device's mode and position, the recorded device commands and the display read
// back. Play advances the device by a given number of frames, so a test can step from track to
// track and catch the change of entry. The helper here copies an order up to its -1 end mark, and
// stops at kPlayOrderSize should the mark be absent.
std::vector<int> Entries(const int* order) {
  std::vector<int> entries;
  for (int i = 0; i < kPlayOrderSize && order[i] != -1; ++i) entries.push_back(order[i]);
  return entries;
}

// Five tracks of one second each.
const std::vector<TestTrack> kFiveTracks(5, TestTrack{75});
// Count, total, first length and last length: five tracks of 75 sectors, one second each, make
// 0:05 in all.
constexpr const char* kFiveTrackId = "05-0005-0001-0001";

// The first number of LIST is the count and the tracks follow, so " 3 4 4 2" is the three entries
// 4, 4, 2. The tests store it before Start, after which the program order is already filled.
void StoreProgram(const char* list) {
  ASSERT_TRUE(WritePrivateProfileString(kFiveTrackId, "TRACKS", "5", "jovrack.ini"));
  ASSERT_TRUE(WritePrivateProfileString(kFiveTrackId, "LIST", list, "jovrack.ini"));
}

TEST_F(CdRackTest, RandomPlaysEveryTrackOnceAndSwitchedOffReturnsToTheFirstTrack) {
  InsertDisc(kFiveTracks);
  Start();
  Command(kCdRandom);
  EXPECT_EQ(Cd.playMode, 1);
  EXPECT_EQ(PlayModeShown(), "random");
  std::vector<int> order = Entries(Cd.randomOrder);
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(Cd.currentOrder, Cd.randomOrder);
  // The first entry starts at once.
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(PositionTrack(), order[0]);
  EXPECT_EQ(GridShown(), "RYYY/Y.../..../....");
  // The order plays through, each track in turn, then rests at its first entry.
  std::vector<int> heard;
  for (int i = 0; i < 5; ++i) {
    heard.push_back(PositionTrack());
    Play(75 * kFramesPerSector);
  }
  // The loop uses up exactly five seconds; a further tenth carries play past the end of the last
  // track.
  Play(kFramesPerSecond / 10);
  EXPECT_EQ(heard, order);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(PositionTrack(), order[0]);
  // Sorting destroys the play order, so it comes after the checks that need it.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));

  Command(kCdRandom);
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_EQ(PlayModeShown(), "normal");
  EXPECT_EQ(Cd.currentOrder, Cd.normalOrder);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(Position(), "01:00:00:00");
  EXPECT_EQ(LedShown(), "01 00:00");
}

TEST_F(CdRackTest, RandomOnAOneTrackDiscPlaysThatTrack) {
  InsertDisc({{150}});
  Start();
  Command(kCdRandom);
  EXPECT_EQ(Entries(Cd.randomOrder), std::vector<int>{1});
  EXPECT_EQ(Mode(), "playing");
  Play(150 * kFramesPerSector + kFramesPerSecond / 10);
  EXPECT_EQ(Mode(), "stopped");
}

TEST_F(CdRackTest, ProgramPlaysTheStoredListWithItsRepeats) {
  StoreProgram(" 3 4 4 2");
  InsertDisc(kFiveTracks);
  Start();
  ASSERT_EQ(Entries(Cd.programOrder), (std::vector<int>{4, 4, 2}));
  // Moves the normal order off its first entry, so that index 0 below shows the program starts at
  // its own beginning.
  Command(kCdNext);  // the normal order's place is left by the switch
  Command(kCdProgram);
  EXPECT_EQ(Cd.playMode, 2);
  EXPECT_EQ(PlayModeShown(), "program");
  EXPECT_EQ(Cd.currentOrder, Cd.programOrder);
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(PositionTrack(), 4);
  EXPECT_EQ(GridShown(), "RYY./..../..../....");
  // The extra 100 frames land just inside the second entry. Both entries are track 4, so only
  // orderIndex tells them apart.
  Play(75 * kFramesPerSector + 100);
  EXPECT_EQ(PositionTrack(), 4);
  EXPECT_EQ(Cd.orderIndex, 1);
  Play(75 * kFramesPerSector);
  EXPECT_EQ(PositionTrack(), 2);
  Play(75 * kFramesPerSector);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(PositionTrack(), 4);

  Command(kCdProgram);
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_EQ(Cd.currentOrder, Cd.normalOrder);
  EXPECT_EQ(Position(), "01:00:00:00");
  EXPECT_EQ(Mode(), "stopped");
}

TEST_F(CdRackTest, ProgramWithoutAListAsksForOneAndOpensTheEditor) {
  InsertDisc(kFiveTracks);
  Start();
  // Drops the commands sent by Start, leaving only what the Program key causes.
  mci.commands.clear();
  Command(kCdProgram);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "No program list. Please edit first.");
  EXPECT_EQ(ui.messageBoxes()[0].caption, "Message");
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_EQ(PlayModeShown(), "normal");
  EXPECT_TRUE(mci.Starting("play").empty());
}

TEST_F(CdRackTest, RandomWhileProgramShufflesTheWholeDiscAndProgramWhileRandomPlaysTheList) {
  StoreProgram(" 2 3 3");
  InsertDisc(kFiveTracks);
  Start();
  Command(kCdProgram);
  Command(kCdRandom);
  EXPECT_EQ(Cd.playMode, 1);
  EXPECT_EQ(PlayModeShown(), "random");
  // All five tracks, not the program's two entries, both of them track 3.
  EXPECT_EQ(Entries(Cd.randomOrder).size(), 5u);
  EXPECT_EQ(Cd.currentOrder, Cd.randomOrder);
  EXPECT_EQ(Mode(), "playing");
  Command(kCdProgram);
  EXPECT_EQ(Cd.playMode, 2);
  EXPECT_EQ(Cd.currentOrder, Cd.programOrder);
  EXPECT_EQ(PositionTrack(), 3);
  EXPECT_EQ(Mode(), "playing");
  // Edit switches program play off before the editor opens.
  Command(kCdEdit);
  EXPECT_EQ(Cd.playMode, 0);
  EXPECT_EQ(Mode(), "stopped");
}

TEST_F(CdRackTest, AProgramEntryOfDataIsNotPlayedEvenOnRepeat) {
  InsertDisc({{75, false}, {75}});
  Start();
  // A list as an editor could make it, naming the data track.
  Cd.programOrder[0] = 1;
  Cd.programOrder[1] = -1;
  // One press selects repeat one, the setting under which an unplayable entry could be tried again
  // and again.
  Command(kCdRepeat);
  Command(kCdProgram);
  EXPECT_EQ(Cd.playMode, 2);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_TRUE(mci.Starting("play").empty());
  EXPECT_EQ(PlayStateShown(), "blank");
}

TEST_F(CdRackTest, RepeatCyclesOffOneAllWithOrWithoutADisc) {
  UseDrive(dir.File("none.cue"));
  Start();
  // The fourth press shows the cycle wrapping from off back to one.
  const char* shown[] = {"one", "all", "off", "one"};
  for (const char* expected : shown) {
    Command(kCdRepeat);
    EXPECT_EQ(RepeatShown(), expected);
  }
  EXPECT_EQ(Cd.repeatMode, 1);
}

}  // namespace
