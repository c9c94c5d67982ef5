// SPDX-License-Identifier: GPL-3.0-or-later
// Play-next's walk through the current list: gaps and files that are gone
// are stepped over with one word at the start of the run, the end of the
// list is told apart from a list with nothing to play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playlist/current_list.h"
#include "tests/playlist/playlist_test_support.h"

namespace {

class PlayNextTest : public PlaylistFilesTest {
 protected:
  // The current wave list: total, then the entries by key ("" leaves the key out).
  void StoreCurrentList(int total, const std::vector<std::string>& entries) {
    std::string text = "[Templist]\r\nTotalListItems=" + std::to_string(total) + "\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i].empty()) {
        text += std::to_string(i) + "=" + entries[i] + "\r\n";
      }
    }
    StoreList(PlaylistKind::Wave, text);
  }
};

TEST_F(PlayNextTest, StepsOverGapsAndFilesThatAreGoneTellingOnceAtTheStartOfTheRun) {
  const std::string a = MediaFile("a.wav");
  const std::string b = MediaFile("b.wav");
  const std::string c = MediaFile("c.wav");
  StoreCurrentList(7, {a, "", MediaPath("gone.wav"), b, "No Title", c});  // 6 missing as well

  struct Step {
    int indexBefore;
    bool runStarts;
    PlayNext outcome;
    int indexAfter;
    std::string path;
  };
  const Step steps[] = {
      {0, true, PlayNext::Found, 0, a},   // the run starts: told once
      {1, false, PlayNext::Found, 3, b},  // a gap and a file that is gone stepped over
      {4, false, PlayNext::Found, 5, c}, {6, false, PlayNext::UsedUp, 6, ""}, {7, false, PlayNext::UsedUp, 7, ""},
      {0, false, PlayNext::Found, 0, a},  // started again by auto repeat: no new word
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.indexBefore);
    int index = step.indexBefore;
    std::string path;
    EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, step.runStarts, path), step.outcome);
    EXPECT_EQ(index, step.indexAfter);
    if (step.outcome == PlayNext::Found) {
      EXPECT_EQ(path, step.path);
    }
  }
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text,
            "4 of the 7 files of the current wave playlist cannot be found. They are skipped.");
  EXPECT_EQ(ui.messageBoxes()[0].caption, "Playlist");
}

TEST_F(PlayNextTest, AListWithNothingToPlayIsNeverStartedOver) {
  StoreCurrentList(2, {MediaPath("gone.wav"), "C:\\SOUNDS\\A.WAV"});
  int index = 0;
  std::string path;
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, true, path), PlayNext::Nothing);
  EXPECT_EQ(MessageTexts(ui),
            (std::vector<std::string>{"None of the 2 files of the current wave playlist can be found."}));
  // Auto repeat coming round again must not find a list to restart.
  index = 2;
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, false, path), PlayNext::Nothing);
  index = 0;
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, false, path), PlayNext::Nothing);
  EXPECT_EQ(ui.messageBoxes().size(), 1u);
}

TEST_F(PlayNextTest, NoListOrAnEmptyOneMeansNothingAndSaysNothing) {
  int index = 0;
  std::string path;
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, true, path), PlayNext::Nothing);
  StoreCurrentList(0, {MediaFile("a.wav")});
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, true, path), PlayNext::Nothing);
  StoreCurrentList(-3, {MediaFile("a.wav")});
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, true, path), PlayNext::Nothing);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(PlayNextTest, AFolderNamedInTheListIsNoFileToPlay) {
  std::filesystem::create_directories(MediaPath("album.wav"));
  const std::string b = MediaFile("b.wav");
  StoreCurrentList(2, {MediaPath("album.wav"), b});
  int index = 0;
  std::string path;
  EXPECT_EQ(FindCurrentListItem(PlaylistKind::Wave, index, false, path), PlayNext::Found);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(path, b);
}

}  // namespace
