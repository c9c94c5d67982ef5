// SPDX-License-Identifier: GPL-3.0-or-later
// Files a later start hands to the running rack: they open on their players
// there, as they would have in a start of their own, and the rack that takes
// them changes only what they are for.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "platform/window/single_instance.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/shell_state.h"
#include "tests/cd/tone_track.h"
#include "tests/desktop/desktop_rack.h"
#include "wave/wave_deck.h"

namespace {

class HandOverTest : public DesktopRack {
 protected:
  // A later start with these files, on a thread of its own as another process
  // would be, while the rack runs its queue.
  bool LaterStart(const std::vector<std::string>& files) {
    std::atomic<int> result{-1};
    std::thread later([&] { result = HandOverToRunningInstance(files) ? 1 : 0; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result < 0 && std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents();
      Settle();
    }
    later.join();
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      Settle();
    }
    return result == 1;
  }
};

TEST_F(HandOverTest, ADiscImageASongAndASoundOpenInTheRunningRack) {
  const TestDisc first = WriteDisc("first", {{225}, {225}, {225}});
  const TestDisc second = WriteDisc("second", {{150}, {150}});
  const std::string song = WriteSong("song.mid");
  const std::string sound = WriteSound("sound.wav");
  WriteSettings("[Devices]\nCDAudio=" + first.cue + "\n");
  Start();
  Command(kCdPlay, 1);
  ASSERT_EQ(Reply("status cdaudio mode"), "playing");
  ASSERT_EQ(Cd.trackCount, 3);
  Shell.LastUsedPlayer = RackPlayer::Midi;
  Command(kDeckSelector, 1);  // TAPE II is the deck the transport acts on
  ASSERT_EQ(Wave.SelectedWaveDeck, 2);

  ASSERT_TRUE(LaterStart({second.cue, song, sound}));
  EXPECT_EQ(Cd.trackCount, 2) << "the disc image named is now the CD";
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Reply("status cdaudio mode"), "playing") << "the new disc plays, from its first track";
  EXPECT_EQ(Cd.paused, 0);
  EXPECT_STREQ(Midi.path, song.c_str());
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Wave.tape1.path, sound);
  EXPECT_EQ(Wave.tape1.state, Playing);
  EXPECT_EQ(Wave.SelectedWaveDeck, 1) << "TAPE I, which took the sound, is the deck PLAY plays";
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Cd) << "the first file's player is driven next";
  EXPECT_EQ(ReadSettings().find(second.cue), std::string::npos) << "the setting stays the user's";
}

TEST_F(HandOverTest, APanelSwitchedOffIsSwitchedOnForItsFile) {
  WriteSettings("[Rack]\nMidiOn=NO\n");
  Start();
  ASSERT_EQ(Rack.shown[RackPanel::Midi], 0);
  Rect before{};
  GetWindowRect(Rack.mainWindow, &before);
  ASSERT_TRUE(LaterStart({WriteSong("song.mid")}));
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 1);
  Rect after{};
  GetWindowRect(Rack.mainWindow, &after);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 50) << "the rack grew by the MIDI panel";
  EXPECT_NE(Midi.path[0], '\0');
}

TEST_F(HandOverTest, WhatDoesNotOpenIsToldByTheRackThatTakesTheFiles) {
  const std::string song = WriteSong("song.mid");
  const std::string gone = WriteSong("gone.mid");
  Start();
  std::filesystem::remove(gone);
  // The start that named them has no window to tell it in: the rack does.
  ASSERT_TRUE(LaterStart({gone, song, Path("never.wav")}));
  EXPECT_STREQ(Midi.path, song.c_str());
  EXPECT_EQ(Midi.state, Playing);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_NE(ui.messageBoxes()[0].text.find(gone + ": no such file"), std::string::npos) << ui.messageBoxes()[0].text;
  EXPECT_NE(ui.messageBoxes()[0].text.find(Path("never.wav") + ": no such file"), std::string::npos)
      << ui.messageBoxes()[0].text;
}

TEST_F(HandOverTest, SeveralSoundsReplaceWhatTapeIPlayedAndPlayInTurn) {
  const std::string first = WriteTone("first.wav", 3, 2.0);
  Start({first});
  ASSERT_EQ(Wave.tape1.state, Playing);
  const std::string a = WriteTone("a.wav", 5, 0.5);
  const std::string b = WriteTone("b.wav", 8, 0.5);
  ASSERT_TRUE(LaterStart({a, b}));
  EXPECT_EQ(Wave.tape1.path, a);
  EXPECT_EQ(Wave.tape1.state, Playing);
  const std::vector<float> heard = Heard(kFramesPerSecond);
  EXPECT_EQ(ToneTrack(heard, kFramesPerSecond / 8, kFramesPerSecond / 4), 5);
  EXPECT_EQ(ToneTrack(heard, kFramesPerSecond / 2 + kFramesPerSecond / 8, kFramesPerSecond / 4), 8);
}

TEST_F(HandOverTest, AHandedOverNameIsOnlyEverAFileName) {
  // A name that reads like the rest of a command opens as the file it names.
  const std::string song = WriteSong("x\" type waveaudio alias tape2 \"y.mid");
  Start();
  ASSERT_TRUE(LaterStart({song}));
  EXPECT_STREQ(Midi.path, song.c_str());
  EXPECT_EQ(Reply("status mymidi mode"), "playing");
  EXPECT_EQ(Reply("status tape2 mode"), "") << "no device was opened under another alias";
  EXPECT_TRUE(ui.messageBoxes().empty());
}

}  // namespace
