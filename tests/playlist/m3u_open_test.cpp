// SPDX-License-Identifier: GPL-3.0-or-later
// A playlist of another player's opened on a deck: it becomes the deck's
// current list, with what was left out told once; and the decks' Open
// command offers such lists and hands them over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "playlist/current_list.h"
#include "playlist/list_sections.h"
#include "playlist/m3u_open.h"
#include "rack/command_ids.h"
#include "shell/open_media.h"
#include "tests/playlist/editor_fixture.h"
#include "tests/support/fake_media_control.h"
#include "wave/wave_deck.h"

namespace {

using Rows = std::vector<std::string>;

// M3U files made in the media folder are handed to a deck, either straight to OpenM3uOnDeck or
// through the Open command and its file dialog. Each test then looks at the traces this leaves:
// the stored current list, the recorded deck calls, the deck's playsFromPlaylist flag and the
// message boxes. The decks are shared objects, so a test clears a flag before the call when it
// wants to see it change or stay.
class M3uOnDeck : public EditorTest {};

TEST_F(M3uOnDeck, TheListsFilesBecomeTheCurrentListAndTheRestIsToldOnce) {
  StoreList(PlaylistKind::Wave, "[Playlist]\nTotalPlaylist=1\n1=Party\n\n[Party]\nTotalListItems=1\n0=/m/p.wav\n");
  const std::string a = MediaFile("a.wav");
  const std::string b = MediaFile("b.wav");
  // This file exists, but a wave deck cannot use it, so it counts as left out together with
  // missing.wav, which gives the 2 in the message.
  MediaFile("tune.mid");
  const std::string list = MediaFile("mix.m3u", "#EXTM3U\nmissing.wav\na.wav\ntune.mid\nb.wav\n");
  Wave.tape2.playsFromPlaylist = 0;
  OpenM3uOnDeck(kTape2Playlist, list);
  EXPECT_EQ(ReadListSection(ListFilePath(PlaylistKind::Wave), kCurrentListSection), (Rows{a, b}));
  EXPECT_EQ(ReadListSection(ListFilePath(PlaylistKind::Wave), "Party"), (Rows{"/m/p.wav"}));
  EXPECT_EQ(deckCalls, (Rows{"load tape2 " + a, "standby off"}));
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 1);
  // The index counts in the list that was stored, not in the M3U: a.wav is the second entry there
  // but item 0 here.
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  EXPECT_EQ(MessageTexts(ui), (Rows{"2 entries of mix.m3u are not wave files on this computer and were left out."}));
}

TEST_F(M3uOnDeck, AListOfMoreThanFiftyKeepsTheFirstFifty) {
  std::string text;
  for (int i = 0; i < 52; ++i) {
    text += MediaFile("tunes/" + std::to_string(i) + ".mid") + "\r\n";
  }
  // The 52 tunes and this entry are counted apart: one entry is no MIDI file, and 52 - 50 = 2 good
  // files are over the limit. Both facts share one message box.
  text += "notes.txt\r\n";
  OpenM3uOnDeck(kMidiPlaylist, MediaFile("all.m3u8", text));
  EXPECT_EQ(ReadCurrentListTotal(PlaylistKind::Midi), 50);
  EXPECT_EQ(MessageTexts(ui), (Rows{"1 entry of all.m3u8 is not a MIDI file on this computer and was left out. "
                                    "A playlist holds at most 50 files: the last 2 files of all.m3u8 were left out."}));
  EXPECT_EQ(Midi.playsFromPlaylist, 1);
}

TEST_F(M3uOnDeck, AListWithNothingToPlayOrThatCannotBeReadChangesNothing) {
  const char kBefore[] = "[Templist]\r\nTotalListItems=1\r\n0=/m/kept.wav\r\n";
  StoreList(PlaylistKind::Wave, kBefore);
  Wave.tape1.playsFromPlaylist = 0;
  // An address and a file that is gone leave nothing to store, so the old list must survive
  // instead of being replaced by an empty one.
  OpenM3uOnDeck(kTape1Playlist, MediaFile("remote.m3u", "http://radio.example/live.wav\n/gone/x.wav\n"));
  OpenM3uOnDeck(kTape1Playlist, MediaPath("none.m3u"));
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "remote.m3u names no wave files that are on this computer.");
  // Only the start of the text is fixed; the reason after the colon is left open.
  EXPECT_EQ(ui.messageBoxes()[1].text.rfind("none.m3u cannot be read: ", 0), 0u) << ui.messageBoxes()[1].text;
  EXPECT_EQ(ListText(PlaylistKind::Wave), kBefore);
  EXPECT_TRUE(deckCalls.empty());
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 0);
}

TEST_F(M3uOnDeck, TheOpenCommandOffersPlaylistsAndHandsAChosenOneToTheDeck) {
  FakeMediaControl mci;
  const std::string a = MediaFile("a.wav");
  // The answer is set before the command runs, because the dialog opens and returns inside
  // OpenMediaFile.
  ui.ChooseFile(MediaFile("set.m3u", "a.wav\n"), 3);
  OpenMediaFile(nullptr, WM_COMMAND, kTape1Open, 0);
  ASSERT_EQ(ui.fileDialogs().size(), 1u);
  const std::vector<FilterPair>& filter = ui.fileDialogs()[0].filter;
  ASSERT_EQ(filter.size(), 3u);
  EXPECT_EQ(filter[0].patterns, "*.wav") << "the deck's own filter stays first";
  // Every sound the device opens, each extension once.
  EXPECT_EQ(filter[1].description, "All sound files");
  EXPECT_EQ(filter[1].patterns.rfind("*.wav;", 0), 0u) << filter[1].patterns;
  for (const char* pattern : {"*.flac;", "*.ogg;", "*.aiff;", "*.mp3;", "*.caf;"}) {
    // The added semicolon lets the last pattern match as well, and ending each search text with
    // one keeps a longer extension from passing for a shorter one.
    EXPECT_NE((filter[1].patterns + ";").find(pattern), std::string::npos) << pattern << " in " << filter[1].patterns;
  }
  EXPECT_EQ(filter[1].patterns.find("*.raw"), std::string::npos) << "headerless sound opens as nothing";
  // The search starts at 1 to pass over the *.wav at the front, so a hit would be a duplicate.
  EXPECT_EQ((filter[1].patterns + ";").find("*.wav;", 1), std::string::npos) << filter[1].patterns;
  EXPECT_EQ(filter[2].description, "Playlists(*.m3u; *.m3u8)");
  EXPECT_EQ(filter[2].patterns, "*.m3u;*.m3u8");
  EXPECT_EQ(deckCalls, (Rows{"load tape1 " + a}));
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 1);

  // Any other file opens on the deck as before, with the deck's own loading.
  deckCalls.clear();
  ui.ChooseFile(MediaFile("tune.mid"));
  OpenMediaFile(nullptr, WM_COMMAND, kMidiOpen, 0);
  EXPECT_TRUE(deckCalls.empty());
  EXPECT_EQ(mci.commands.front(), "open \"" + MediaPath("tune.mid") + "\" type sequencer alias mymidi");
  // The MIDI dialog has no row for all sound files, so the playlists come second here and third on
  // the wave deck.
  EXPECT_EQ(ui.fileDialogs()[1].filter[1].patterns, "*.m3u;*.m3u8");
}

}  // namespace
