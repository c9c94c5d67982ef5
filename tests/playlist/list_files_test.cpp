// SPDX-License-Identifier: GPL-3.0-or-later
// The list files as the editor and the decks read and write them: the
// stored playlists' names, their sections, the current list and its
// counts, written on this system or on the original one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/profile/profile.h"
#include "playlist/current_list.h"
#include "playlist/list_sections.h"
#include "playlist/playlist_names.h"
#include "tests/playlist/playlist_test_support.h"

namespace {

using Paths = std::vector<std::string>;

// List-file text goes to disk byte for byte through the fixture, and the readers for names,
// sections, totals and single items are compared with what the editor and the decks rely on. A
// table of texts drives the plain reads, one fresh configuration directory per row. The write
// tests go the other way, from paths to the file and back, and also look at the raw text. The last
// test needs no file: it checks which names may be stored at all.
struct ReadCase {
  const char* label;
  const char* text;  // the wave list file; nullptr: none
  Paths names;       // the stored playlists, as the editor lists them
  Paths party;       // the files of the stored playlist "Party"
  // The total comes from the count key, not from the entries found, so it can exceed the size of
  // current: a count of 3 over two keys gives 3 here and two paths there.
  int currentTotal;  // what play-next reads as the current list's length
  Paths current;     // the current list, absent entries left out
};

// Names are numbered from 1, list entries from 0. In the row with TotalPlaylist=3, keys 3 and 1
// give Party before Jazz, since numbers decide the order and not lines. There "01" and "+2" are
// not the keys 1 and 2, the second "1=" loses to the first, and 4 lies past the count. "No Title"
// stands for an absent entry in both kinds of section.
const ReadCase kReadCases[] = {
    {"no_file", nullptr, {}, {}, 0, {}},
    {"the_example_of_one_stored_playlist_that_is_also_current",
     "[Settings]\nCurrentPlaylist=Party\n[Playlist]\nTotalPlaylist=1\n1=Party\n"
     "[Party]\nTotalListItems=2\n0=C:\\SOUNDS\\A.WAV\n1=C:\\SOUNDS\\B.WAV\n"
     "[Templist]\nTotalListItems=2\n0=C:\\SOUNDS\\A.WAV\n1=C:\\SOUNDS\\B.WAV\n",
     {"Party"},
     {"C:\\SOUNDS\\A.WAV", "C:\\SOUNDS\\B.WAV"},
     2,
     {"C:\\SOUNDS\\A.WAV", "C:\\SOUNDS\\B.WAV"}},
    {"written_on_the_original_system_crlf_and_capitals",
     "[SETTINGS]\r\nCURRENTPLAYLIST=Party\r\n\r\n[PLAYLIST]\r\nTOTALPLAYLIST=2\r\n1=Party\r\n2=Rock Classics\r\n\r\n"
     "[PARTY]\r\nTOTALLISTITEMS=1\r\n0=/m/a.wav\r\n\r\n[TEMPLIST]\r\nTOTALLISTITEMS=1\r\n0=/m/b.wav\r\n",
     {"Party", "Rock Classics"},
     {"/m/a.wav"},
     1,
     {"/m/b.wav"}},
    {"count_larger_than_the_entries",
     "[Templist]\nTotalListItems=3\n0=/m/a.wav\n1=/m/b.wav\n",
     {},
     {},
     3,
     {"/m/a.wav", "/m/b.wav"}},
    {"keys_missing_in_the_middle_and_no_title_entries",
     "[Party]\nTotalListItems=4\n0=/m/a.wav\n2=/m/c.wav\n3=No "
     "Title\n[Templist]\nTotalListItems=3\n0=/m/a.wav\n2=/m/c.wav\n",
     {},
     {"/m/a.wav", "/m/c.wav"},
     3,
     {"/m/a.wav", "/m/c.wav"}},
    {"negative_count", "[Templist]\nTotalListItems=-1\n0=/m/a.wav\n", {}, {}, 0, {}},
    {"count_that_is_no_number", "[Templist]\nTotalListItems=many\n0=/m/a.wav\n", {}, {}, 0, {}},
    {"huge_count_reads_as_the_limit", "[Templist]\nTotalListItems=4000000000\n0=/m/a.wav\n", {}, {}, 0, {}},
    {"large_count_reads_as_the_limit", "[Templist]\nTotalListItems=100000\n0=/m/a.wav\n", {}, {}, 50, {"/m/a.wav"}},
    {"names_once_whatever_their_letter_case_gaps_skipped",
     "[Playlist]\nTotalPlaylist=5\n1=Party\n2=PARTY\n4=Rock\n5=No Title\n",
     {"Party", "Rock"},
     {},
     0,
     {}},
    {"name_count_far_beyond_the_names", "[Playlist]\nTotalPlaylist=2000000000\n1=Party\n", {"Party"}, {}, 0, {}},
    {"names_past_the_count_out_of_order_or_not_numbered_plainly",
     "[Playlist]\nTotalPlaylist=3\n3=Jazz\n1=Party\n01=Pop\n+2=Soul\n1=Later\n4=Rock\n",
     {"Party", "Jazz"},
     {},
     0,
     {}},
    {"names_that_cannot_be_sections_of_their_own_left_out",
     "[Playlist]\nTotalPlaylist=4\n1=a]b\n2=Templist\n3=settings\n4=Jazz\n",
     {"Jazz"},
     {},
     0,
     {}},
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.label; }

class ListFileRead : public PlaylistFilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ListFileRead, ReadsAsTheEditorAndTheDecksExpect) {
  const ReadCase& c = GetParam();
  // SetUp has emptied the directory, so a row with null text really reads a file that does not
  // exist, which must give empty lists and a total of 0.
  if (c.text != nullptr) {
    StoreList(PlaylistKind::Wave, c.text);
  }
  const std::string file = ListFilePath(PlaylistKind::Wave);
  EXPECT_EQ(ReadPlaylistNames(file), c.names);
  // The rows spell this section [Party] or [PARTY], and both must be found under the one name
  // asked for here.
  EXPECT_EQ(ReadListSection(file, "Party"), c.party);
  EXPECT_EQ(ReadCurrentListTotal(PlaylistKind::Wave), c.currentTotal);
  EXPECT_EQ(ReadListSection(file, kCurrentListSection), c.current);
  // The MIDI list is a file of its own.
  EXPECT_EQ(ReadCurrentListTotal(PlaylistKind::Midi), 0);
}

// The labels become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListFileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

using ListFileItems = PlaylistFilesTest;

TEST_F(ListFileItems, AnItemReadsExactlyAsStoredAndAMissingOneIsAbsent) {
  StoreList(PlaylistKind::Midi, "[templist]\r\ntotallistitems=3\r\n0=C:\\MIDI\\SONG.MID\r\n2=No Title\r\n");
  // The marker shows whether a read wrote to the string. It is set again below because the first,
  // successful read replaces it.
  std::string path = "untouched";
  ASSERT_TRUE(ReadCurrentListItem(PlaylistKind::Midi, 0, path));
  EXPECT_EQ(path, "C:\\MIDI\\SONG.MID");
  path = "untouched";
  // Three ways to be absent: item 1 has no key, item 2 holds "No Title", and item 3 is the first
  // index past a total of 3. A failed read must leave the caller's string alone.
  EXPECT_FALSE(ReadCurrentListItem(PlaylistKind::Midi, 1, path));
  EXPECT_FALSE(ReadCurrentListItem(PlaylistKind::Midi, 2, path));
  EXPECT_FALSE(ReadCurrentListItem(PlaylistKind::Midi, 3, path));
  EXPECT_EQ(path, "untouched");
}

TEST_F(ListFileItems, LongPathsAndNamesAreKeptWhole) {
  // The folder alone is 7 + 600 + 1 + 200 = 808 characters, so a fixed path buffer of a few
  // hundred would cut it.
  const std::string folder = "/music/" + std::string(600, 'f') + "/" + std::string(200, 'g');
  const Paths paths = {folder + "/first.wav", folder + "/second.wav"};
  ASSERT_TRUE(WriteCurrentList(PlaylistKind::Wave, paths));
  std::string read;
  ASSERT_TRUE(ReadCurrentListItem(PlaylistKind::Wave, 1, read));
  EXPECT_EQ(read, paths[1]);
  const std::string name =
      "A playlist name far longer than the old buffers of one hundred and twenty-seven "
      "characters ever allowed, and still growing, so that nothing of it is cut off";
  const std::string file = ListFilePath(PlaylistKind::Wave);
  ASSERT_TRUE(WritePlaylistNames(file, {name, "Rock"}));
  // The names are written before this section, into the file that already holds the current list.
  // Reading them back afterwards shows that this write keeps them.
  ASSERT_TRUE(WriteListSection(file, name, paths));
  EXPECT_EQ(ReadPlaylistNames(file), (Paths{name, "Rock"}));
  EXPECT_EQ(ReadListSection(file, name), paths);
}

TEST_F(ListFileItems, WritingTheCurrentListKeepsTheStoredPlaylistsAndHoldsAtMostFifty) {
  StoreList(PlaylistKind::Wave,
            "[Playlist]\r\nTotalPlaylist=1\r\n1=Party\r\n\r\n[Party]\r\nTotalListItems=1\r\n0=/m/a.wav\r\n\r\n"
            "[Templist]\r\nTotalListItems=3\r\n0=/old/0.wav\r\n1=/old/1.wav\r\n2=/old/2.wav\r\n");
  Paths many;
  for (int i = 0; i < 60; ++i) {
    many.push_back("/m/" + std::to_string(i) + ".wav");
  }
  // Sixty paths are cut to the first fifty, and the write still reports success.
  ASSERT_TRUE(WriteCurrentList(PlaylistKind::Wave, many));
  EXPECT_EQ(ReadCurrentListTotal(PlaylistKind::Wave), 50);
  EXPECT_EQ(ReadListSection(ListFilePath(PlaylistKind::Wave), kCurrentListSection),
            Paths(many.begin(), many.begin() + 50));
  const std::string text = ListText(PlaylistKind::Wave);
  // Everything before the current list is compared byte for byte, so a rewrite that merely kept
  // the meaning of the other sections would fail.
  EXPECT_EQ(text.substr(0, text.find("[Templist]")),
            "[Playlist]\r\nTotalPlaylist=1\r\n1=Party\r\n\r\n[Party]\r\nTotalListItems=1\r\n0=/m/a.wav\r\n\r\n");
  // The old entries are replaced, not merged with the new ones.
  EXPECT_EQ(text.find("/old/"), std::string::npos);
  EXPECT_NE(text.find("\r\n49=/m/49.wav\r\n"), std::string::npos) << "the file's own line ending";

  // A file of more than fifty entries, written by hand, gives its first fifty.
  std::string hand = "[Party]\nTotalListItems=60\n";
  for (int i = 0; i < 60; ++i) {
    hand += std::to_string(i) + "=/m/" + std::to_string(i) + ".wav\n";
  }
  StoreList(PlaylistKind::Midi, hand);
  // The limit of fifty holds when reading too, for a stored playlist as for the current list, and
  // "party" finds [Party].
  EXPECT_EQ(ReadListSection(ListFilePath(PlaylistKind::Midi), "party").size(), 50u);
}

struct NameCase {
  const char* name;
  PlaylistNameProblem problem;
};

TEST(PlaylistName, NamesThatWouldReadBackAsSomethingElseAreRefused) {
  // "[live" passes while "Mix [live]" does not: the closing bracket would end a section header
  // early. The three section names of the list file are reserved in any letter case, and "No
  // Title" because it reads as an absent entry.
  const NameCase cases[] = {
      {"Party", PlaylistNameProblem::None},
      {"Rock & Roll (1975 = best)", PlaylistNameProblem::Unwritable},
      {"Mix [live]", PlaylistNameProblem::Unwritable},
      {"[live", PlaylistNameProblem::None},
      {"Zwölf Lieder", PlaylistNameProblem::None},
      {"", PlaylistNameProblem::Empty},
      {" Party", PlaylistNameProblem::Blanks},
      {"Party\t", PlaylistNameProblem::Blanks},
      {"one\ntwo", PlaylistNameProblem::Unwritable},
      {"\"Party\"", PlaylistNameProblem::Quoted},
      {"It's", PlaylistNameProblem::None},
      {"TEMPLIST", PlaylistNameProblem::Reserved},
      {"Settings", PlaylistNameProblem::Reserved},
      {"playlist", PlaylistNameProblem::Reserved},
      {"No Title", PlaylistNameProblem::Reserved},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(CheckPlaylistName(c.name), c.problem) << c.name;
    // Comparing the two conditions checks both directions: a refused name must have a text to
    // show, and an accepted one must have none.
    EXPECT_EQ(PlaylistNameProblemText(c.problem, c.name).empty(), c.problem == PlaylistNameProblem::None);
  }
}

}  // namespace
