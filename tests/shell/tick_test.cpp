// SPDX-License-Identifier: GPL-3.0-or-later
// The 200 ms tick's duties and the routing of completion notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "playlist/playlist_editor.h"
#include "rack/rack_state.h"
#include "shell/player_calls.h"
#include "shell/shell_state.h"
#include "shell/skin_buttons.h"
#include "shell/timer_tick.h"
#include "tests/support/fake_media_control.h"
#include "wave/wave_deck.h"

namespace {

// Drives the timer and notice handlers directly and checks which player calls come out.
// Recorders() fills a PlayerCalls table with lambdas that append a line of text to the shared
// calls list, and SetUp installs it and gives each device its own id, so a test sets deck states
// and scripted media replies, calls one handler, then compares the list. The list shows order as
// well as content, and SetUp must clear it because it outlives each test.
std::vector<std::string> calls;

PlayerCalls Recorders() {
  PlayerCalls p;
  p.runHeldRepeat = [] { calls.push_back("repeat " + std::to_string(Shell.HeldButton.command)); };
  p.drawMidiPosition = [] { calls.push_back("midi position"); };
  p.drawDeckPosition = [](WaveDeck& deck) { calls.push_back(std::string(deck.alias) + " position"); };
  p.detectDisc = [] { calls.push_back("detect disc"); };
  p.forgetDisc = [] { calls.push_back("forget disc"); };
  p.drawLed = [](int t, int m, int s) {
    calls.push_back("led " + std::to_string(t) + ":" + std::to_string(m) + ":" + std::to_string(s));
  };
  p.midiEndOfPlay = [](unsigned id) { calls.push_back("midi end " + std::to_string(id)); };
  p.waveEndOfPlay = [](unsigned id) { calls.push_back("wave end " + std::to_string(id)); };
  p.cdEndOfTrack = [] { calls.push_back("cd end"); };
  p.cdPlayFailed = [] { calls.push_back("cd failed"); };
  p.drawDeckLamps = [] { calls.push_back("lamps"); };
  p.waveRecordingFailed = [] { calls.push_back("recording failed"); };
  return p;
}

class Tick : public ::testing::Test {
 protected:
  // The four ids have to differ, since notices are told apart by device id alone. The disc starts
  // ready, so a tick asks for the drive's mode unless a test clears discReady.
  void SetUp() override {
    calls.clear();
    Players = Recorders();
    Midi.deviceId = 3;
    Wave.tape1.deviceId = 1;
    Wave.tape2.deviceId = 2;
    Cd.deviceId = 4;
    Cd.discReady = 1;
  }

  FakeMediaControl mci;
};

TEST_F(Tick, DutiesRunInOrder) {
  Shell.HeldButton = HeldButtonRecord{1, 8010};
  Midi.state = Playing;
  Wave.tape1.state = Playing;
  Wave.tape2.state = Recording;
  mci.replies["status cdaudio mode"] = "playing";
  // The reply has four fields and the LED takes the first three as numbers: "03:02:41:10" becomes
  // 3:2:41, with leading zeros gone and the last field dropped.
  mci.replies["status cdaudio position"] = "03:02:41:10";
  RackTimerProc(nullptr, WM_TIMER, 100, 0);
  const std::vector<std::string> expected = {"repeat 8010", "midi position", "tape1 position", "tape2 position",
                                             "led 3:2:41"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(mci.commands, (std::vector<std::string>{"status cdaudio mode", "status cdaudio position"}));
}

TEST_F(Tick, HiddenPanelsAreNeitherRefreshedNorWatched) {
  Rack.shown[RackPanel::Midi] = Rack.shown[RackPanel::Wave] = Rack.shown[RackPanel::Cd] = 0;
  Midi.state = Playing;
  Wave.tape1.state = Playing;
  // With the CD panel shown, a missing disc would lead to "detect disc"; the empty list proves
  // that hiding the panel stops the search too.
  Cd.discReady = 0;
  RackTimerProc(nullptr, WM_TIMER, 100, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(mci.commands.empty());
}

TEST_F(Tick, PausedOrStoppedDecksAreNotRedrawn) {
  Midi.state = Paused;
  Wave.tape1.state = Paused;
  Wave.tape2.state = Stopped;
  mci.replies["status cdaudio mode"] = "paused";
  RackTimerProc(nullptr, WM_TIMER, 100, 0);
  EXPECT_TRUE(calls.empty());
  // A paused disc costs one query: the position is not asked for unless the drive is playing.
  EXPECT_EQ(mci.commands, std::vector<std::string>{"status cdaudio mode"});
}

TEST_F(Tick, OpenTrayForgetsTheDisc) {
  mci.replies["status cdaudio mode"] = "open";
  RackTimerProc(nullptr, WM_TIMER, 100, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"forget disc"});
}

TEST_F(Tick, WithoutADiscTheTickLooksForOneAndEnds) {
  Cd.discReady = 0;
  RackTimerProc(nullptr, WM_TIMER, 100, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"detect disc"});
  EXPECT_TRUE(mci.commands.empty());
}

TEST_F(Tick, StandbyTimerBlinksTheLamps) {
  OnWindowTimer(nullptr, WM_TIMER, 101, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"lamps"});
}

struct NoticeCase {
  WParam code;
  unsigned deviceId;
  const char* expected;  // nullptr: ignored
};

class Notices : public Tick, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Notices, ReachThePlayerTheyBelongTo) {
  const NoticeCase& c = GetParam();
  // The device id travels in the low word. The high word is filled with 0x7777 so that a handler
  // comparing the whole value would match nothing: for id 3 it gets 0x77770003 and must still
  // report "midi end 3".
  OnMciNotify(nullptr, MM_MCINOTIFY, c.code, MakeLParam(c.deviceId, 0x7777));
  if (c.expected == nullptr) {
    EXPECT_TRUE(calls.empty());
  } else {
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
  }
}

// Success goes to the owner of the id, and id 9 belongs to nobody. Failure is passed on for the CD
// alone; superseded and aborted notices are dropped.
INSTANTIATE_TEST_SUITE_P(
    Codes, Notices,
    ::testing::Values(NoticeCase{MCI_NOTIFY_SUCCESSFUL, 3, "midi end 3"},
                      NoticeCase{MCI_NOTIFY_SUCCESSFUL, 1, "wave end 1"},
                      NoticeCase{MCI_NOTIFY_SUCCESSFUL, 2, "wave end 2"},
                      NoticeCase{MCI_NOTIFY_SUCCESSFUL, 4, "cd end"}, NoticeCase{MCI_NOTIFY_SUCCESSFUL, 9, nullptr},
                      NoticeCase{MCI_NOTIFY_SUPERSEDED, 1, nullptr}, NoticeCase{MCI_NOTIFY_ABORTED, 3, nullptr},
                      NoticeCase{MCI_NOTIFY_FAILURE, 4, "cd failed"}, NoticeCase{MCI_NOTIFY_FAILURE, 3, nullptr},
                      NoticeCase{MCI_NOTIFY_ABORTED, 4, nullptr}));

TEST_F(Tick, NoticeForAClosedDeviceIsIgnored) {
  // A closed deck holds id 0, so a notice carrying 0 would equal it; zero must not count as a
  // match.
  Wave.tape1.deviceId = 0;
  OnMciNotify(nullptr, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
