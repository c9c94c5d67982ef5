// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the M3U lists other players write: relative and absolute entries,
// file addresses, lists from another system, and the entries left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playlist/m3u_list.h"
#include "tests/playlist/playlist_test_support.h"

namespace {

using M3uRead = PlaylistFilesTest;
using Paths = std::vector<std::string>;

// Lists are written as bytes into the media folder and read with ReadM3uList for one kind of deck,
// which gives the usable paths in order and a count of the entries left out. One mixed list is
// read for both kinds, so each entry is either kept or counted. Further tests cover text encoding,
// lists that cannot be read, and the check on the file name alone.
TEST_F(M3uRead, KeepsTheFilesOfTheDecksKindInOrderAndCountsTheRest) {
  const std::string a = MediaFile("a.wav");
  const std::string b = MediaFile("B.WAV");
  const std::string c = MediaFile("sub dir/c.wav");
  const std::string d = MediaFile("other/d e.wav");
  const std::string song = MediaFile("song.mid");
  MediaFile("notes.txt");
  // The list lies in a sub-folder, so "../" only works if entries are resolved against the list's
  // own folder. The byte order mark, the # lines and the blank line are no entries and are not
  // counted.
  const std::string list = MediaFile("lists/party.m3u8",
                                     "\xEF\xBB\xBF#EXTM3U\r\n"
                                     "#EXTINF:12,A tone\r\n"
                                     "../a.wav\r\n"
                                     "\r\n"
                                     "  " +
                                         b +
                                         "  \r\n"
                                         "../sub dir\\c.wav\r\n"  // written on another system
                                         "file://" +
                                         MediaPath("other/d%20e.wav") +
                                         "\r\n"
                                         "http://radio.example/stream.wav\r\n"
                                         "../missing.wav\r\n"
                                         "../song.mid\r\n"
                                         "../notes.txt\r\n"
                                         "../a.wav\r\n");
  M3uList read;
  std::string why;
  ASSERT_TRUE(ReadM3uList(list, PlaylistKind::Wave, read, why)) << why;
  // Nine entries: five kept, with a.wav twice because duplicates stay, and four skipped, namely
  // the address, the missing file, the tune and the text file.
  EXPECT_EQ(read.paths, (Paths{a, b, c, d, a}));
  EXPECT_EQ(read.skipped, 4);

  // The same M3uList is filled again, so a read must replace the earlier paths and count: one kept
  // and eight skipped make nine again.
  ASSERT_TRUE(ReadM3uList(list, PlaylistKind::Midi, read, why));
  EXPECT_EQ(read.paths, (Paths{song}));
  EXPECT_EQ(read.skipped, 8);
}

TEST_F(M3uRead, AnOldListInLatin1FindsItsFiles) {
  const std::string cafe = MediaFile("caf\xC3\xA9.wav");  // the name on disk is UTF-8
  // A lone E9 byte before a dot is not valid UTF-8, so the line has to be taken as Latin-1 and
  // converted to match the name on disk.
  const std::string list = MediaFile("old.M3U", "caf\xE9.wav\n");
  M3uList read;
  std::string why;
  ASSERT_TRUE(ReadM3uList(list, PlaylistKind::Wave, read, why)) << why;
  EXPECT_EQ(read.paths, (Paths{cafe}));
  EXPECT_EQ(read.skipped, 0);
}

TEST_F(M3uRead, AListThatCannotBeReadSaysWhy) {
  M3uList read;
  std::string why;
  EXPECT_FALSE(ReadM3uList(MediaPath("none.m3u"), PlaylistKind::Wave, read, why));
  EXPECT_FALSE(why.empty());
  // A folder exists and on Linux can even be opened, so checking for existence is not enough.
  std::filesystem::create_directories(MediaPath("folder.m3u"));
  EXPECT_FALSE(ReadM3uList(MediaPath("folder.m3u"), PlaylistKind::Wave, read, why));
}

TEST(M3uName, OnlyM3uAndM3u8NamesAreLists) {
  EXPECT_TRUE(IsM3uFileName("/m/party.m3u"));
  EXPECT_TRUE(IsM3uFileName("/m/party.M3U8"));
  EXPECT_FALSE(IsM3uFileName("/m/party.m3u9"));
  EXPECT_FALSE(IsM3uFileName("/m/party.wav"));
  EXPECT_FALSE(IsM3uFileName("/m.m3u/party"));
}

}  // namespace
