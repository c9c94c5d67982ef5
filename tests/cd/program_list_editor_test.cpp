// SPDX-License-Identifier: GPL-3.0-or-later
// The program list editor driven as a user drives it: its rows and totals,
// Add and Remove (by button and double click), Up and Down, the 40-entry
// limit, and what OK, Program and Cancel do to the program order and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "cd/disc_title_file.h"
#include "cd/title_editors.h"
#include "cd/title_work_buffer.h"
#include "platform/window/controls.h"
#include "platform/window/message_box.h"
#include "rack/command_ids.h"
#include "tests/cd/title_editor_fixture.h"

namespace {

using RowTexts = std::vector<std::string>;

// Sets up a disc and a program order, then hands RunEditor a function that acts as the user while
// the dialog is open. Each such function ends by closing the dialog, and what the editor left
// behind is checked afterwards in the player's program order, the title file and the commands that
// reached the main window. Inside the dialog, rows count from 0 while tracks count from 1.
class ProgramListEditorTest : public TitleEditorTest {};

TEST_F(ProgramListEditorTest, ShowsTheDiscsTracksTheProgramAndTheirTotals) {
  InsertDisc(kThreeTracks);
  SetProgramOrder({3, 1});
  RunEditor([](WindowHandle d) {
    EXPECT_EQ(Rows(d, kAvailableList), (RowTexts{"01  [02:30]  ", "02  [02:15]  ", "03  [02:20]  "}));
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"03  [02:20]  ", "01  [02:30]  "}));
    EXPECT_EQ(Text(d, kAvailableLabel), "Available Tracks: 3");
    // Rows pad their numbers but totals do not: 150 + 135 + 140 seconds is 425, or 7 minutes and 5
    // seconds, shown as 7:5.
    EXPECT_EQ(Text(d, kAvailableTotal), "Total :  [7:5]");
    EXPECT_EQ(Text(d, kSelectedLabel), "Selected Tracks: 2");
    EXPECT_EQ(Text(d, kSelectedTotal), "Total :  [4:50]");
    // A disc never named shows no title.
    EXPECT_EQ(Text(d, kTitleLabel), "Title :");
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].title, "Edit Program List");
}

TEST_F(ProgramListEditorTest, AddTakesTheSelectedTracksInTrackOrderAndClearsTheirSelection) {
  InsertDisc(kThreeTracks);
  RunEditor([](WindowHandle d) {
    // The clicks go 2, 0, 1 on purpose: the rows below come out as 1, 2, 3, so Add follows the
    // list and not the order of clicking.
    ClickRow(d, kAvailableList, 2);
    ClickRow(d, kAvailableList, 0);
    ClickRow(d, kAvailableList, 1);
    Click(d, kAddButton);
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"01  [02:30]  ", "02  [02:15]  ", "03  [02:20]  "}));
    EXPECT_TRUE(SelectedRows(d, kAvailableList).empty());
    // The caret ends on the last row added.
    EXPECT_EQ(Caret(d, kSelectedList), 2);
    EXPECT_EQ(Text(d, kSelectedLabel), "Selected Tracks: 3");
    EXPECT_EQ(Text(d, kSelectedTotal), "Total :  [7:5]");
    // Nothing selected: nothing happens.
    Click(d, kAddButton);
    EXPECT_EQ(Rows(d, kSelectedList).size(), 3u);
    Click(d, IDOK);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ProgramListEditorTest, ATrackAddedThreeTimesPlaysThreeTimes) {
  InsertDisc(kThreeTracks);
  RunEditor([](WindowHandle d) {
    ClickRow(d, kAvailableList, 1);
    Click(d, kAddButton);
    // Add has cleared the selection by now, so a double click has to act on the row it hits.
    DoubleClickRow(d, kAvailableList, 1);
    DoubleClickRow(d, kAvailableList, 1);
    // Adding copies a track; it stays available for the next time. Three times 2:15 gives the 6:45
    // below.
    EXPECT_EQ(Rows(d, kAvailableList).size(), 3u);
    EXPECT_EQ(Text(d, kSelectedLabel), "Selected Tracks: 3");
    EXPECT_EQ(Text(d, kSelectedTotal), "Total :  [6:45]");
    Click(d, IDOK);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{2, 2, 2}));
}

TEST_F(ProgramListEditorTest, FortyEntriesAreAllowedAndNoMore) {
  InsertDisc(std::vector<RowLength>(10, RowLength{1, 0}));
  SetProgramOrder(std::vector<int>(35, 1));
  RunEditor([this](WindowHandle d) {
    // 35 entries and 6 more would be 41, so the whole addition is refused rather than cut to the
    // five that fit.
    for (int row = 0; row < 6; ++row) ClickRow(d, kAvailableList, row);
    Click(d, kAddButton);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, "Total tracks must smaller than 40.");
    EXPECT_EQ(ui.messageBoxes()[0].caption, "Message");
    EXPECT_EQ(ui.messageBoxes()[0].owner, d);
    EXPECT_EQ(Rows(d, kSelectedList).size(), 35u);
    // A click on a selected row deselects it. The refusal left all six selected, so this leaves
    // rows 0 to 4, and 35 + 5 reaches exactly 40, which is accepted.
    ClickRow(d, kAvailableList, 5);  // five stay selected
    Click(d, kAddButton);
    EXPECT_EQ(Rows(d, kSelectedList).size(), 40u);
    EXPECT_EQ(Text(d, kSelectedLabel), "Selected Tracks: 40");
    EXPECT_EQ(Text(d, kSelectedTotal), "Total :  [40:0]");
    // The double click meets the same limit as the Add button.
    DoubleClickRow(d, kAvailableList, 9);
    EXPECT_EQ(ui.messageBoxes().size(), 2u);
    EXPECT_EQ(Rows(d, kSelectedList).size(), 40u);
    Click(d, IDOK);
  });
  std::vector<int> expected(35, 1);
  for (int track = 1; track <= 5; ++track) expected.push_back(track);
  EXPECT_EQ(ProgramOrder(), expected);
}

TEST_F(ProgramListEditorTest, RemoveTakesOutTheSelectedRowsAndTheirLengths) {
  InsertDisc(kThreeTracks);
  SetProgramOrder({1, 2, 3, 1});
  RunEditor([](WindowHandle d) {
    // Rows 0 and 2 hold tracks 1 and 3. Removal goes by row, so the second entry of track 1, in
    // row 3, stays.
    ClickRow(d, kSelectedList, 0);
    ClickRow(d, kSelectedList, 2);
    Click(d, kRemoveButton);
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"02  [02:15]  ", "01  [02:30]  "}));
    EXPECT_EQ(Text(d, kSelectedLabel), "Selected Tracks: 2");
    // What is left is 2:15 and 2:30, hence 4:45.
    EXPECT_EQ(Text(d, kSelectedTotal), "Total :  [4:45]");
    DoubleClickRow(d, kSelectedList, 1);
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"02  [02:15]  "}));
    EXPECT_EQ(Text(d, kSelectedTotal), "Total :  [2:15]");
    Click(d, IDOK);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{2}));
}

// Selection and caret travel with the moved row, so repeated presses keep moving the same track.
// Track 1 goes from 1 2 3 to 2 1 3, then 2 3 1, stays there on the third Down, and Up brings back
// 2 1 3.
TEST_F(ProgramListEditorTest, UpAndDownMoveTheCaretRowWithItsSelection) {
  InsertDisc(kThreeTracks);
  SetProgramOrder({1, 2, 3});
  RunEditor([](WindowHandle d) {
    ClickRow(d, kSelectedList, 0);
    Click(d, kUpButton);  // the first row stays first
    EXPECT_EQ(Rows(d, kSelectedList)[0], "01  [02:30]  ");
    Click(d, kDownButton);
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"02  [02:15]  ", "01  [02:30]  ", "03  [02:20]  "}));
    EXPECT_EQ(Caret(d, kSelectedList), 1);
    EXPECT_EQ(SelectedRows(d, kSelectedList), (std::vector<int>{1}));
    Click(d, kDownButton);
    Click(d, kDownButton);  // the last row stays last
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"02  [02:15]  ", "03  [02:20]  ", "01  [02:30]  "}));
    EXPECT_EQ(Caret(d, kSelectedList), 2);
    Click(d, kUpButton);
    EXPECT_EQ(Rows(d, kSelectedList), (RowTexts{"02  [02:15]  ", "01  [02:30]  ", "03  [02:20]  "}));
    EXPECT_EQ(SelectedRows(d, kSelectedList), (std::vector<int>{1}));
    Click(d, IDOK);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{2, 1, 3}));
}

TEST_F(ProgramListEditorTest, CancelAndTheCloseBoxChangeNothing) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nLIST= 1 2\n");
  InsertDisc(kThreeTracks);
  SetProgramOrder({2});
  // Taken before the editor opens, so the comparison at the end covers the whole file and not just
  // LIST.
  const std::string file = TitleFileText();
  RunEditor([](WindowHandle d) {
    DoubleClickRow(d, kAvailableList, 0);
    Click(d, IDCANCEL);
  });
  RunEditor([](WindowHandle d) {
    DoubleClickRow(d, kAvailableList, 0);
    CloseDlg(d);
    // CloseDlg is called directly here, without the message pumping that Click does by itself.
    PumpMessages();
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{2}));
  EXPECT_EQ(TitleFileText(), file);
  EXPECT_TRUE(MainWindowCommands().empty());
}

TEST_F(ProgramListEditorTest, OkStoresTheListOnlyForANamedDisc) {
  InsertDisc(kThreeTracks);
  RunEditor([](WindowHandle d) {
    DoubleClickRow(d, kAvailableList, 2);
    Click(d, IDOK);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{3}));
  // The disc has no section, so OK changes the player's order but does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(TitleFilePath()));

  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\n");
  // The section has to be written first, because InsertDisc decides whether the disc is known by
  // reading its TRACKS.
  InsertDisc(kThreeTracks);
  RunEditor([](WindowHandle d) {
    DoubleClickRow(d, kAvailableList, 2);
    Click(d, IDOK);
  });
  // InsertDisc leaves the program order alone, so track 3 from the first run is still there and
  // the double click adds a second one: count 2, then 3 3.
  EXPECT_EQ(Stored("LIST"), "2 3 3");
  // An empty list is stored as the count 0.
  RunEditor([](WindowHandle d) {
    ClickRow(d, kSelectedList, 0);
    ClickRow(d, kSelectedList, 1);
    Click(d, kRemoveButton);
    Click(d, IDOK);
  });
  EXPECT_TRUE(ProgramOrder().empty());
  EXPECT_EQ(Stored("LIST"), "0");
}

TEST_F(ProgramListEditorTest, ProgramKeepsTheListAndStartsProgramPlayOnceClosed) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\n");
  InsertDisc(kThreeTracks);
  RunEditor([](WindowHandle d) {
    DoubleClickRow(d, kAvailableList, 2);
    DoubleClickRow(d, kAvailableList, 0);
    DoubleClickRow(d, kAvailableList, 2);
    Click(d, kProgramButton);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{3, 1, 3}));
  // The leading 3 is the count; the entries are 3, 1, 3.
  EXPECT_EQ(Stored("LIST"), "3 3 1 3");
  // Program stores the list as OK does and in addition sends the main window the command of the
  // Program key.
  EXPECT_EQ(MainWindowCommands(), (std::vector<unsigned>{kCdProgram}));
}

TEST_F(ProgramListEditorTest, ADataTrackIsNoTrackAProgramCanTake) {
  InsertDisc(kThreeTracks);
  // Indexed by track number, so this marks track 2. It must be set before the editor opens and
  // fills its list.
  Cd.dataTrack[2] = 1;
  RunEditor([](WindowHandle d) {
    EXPECT_EQ(Rows(d, kAvailableList), (RowTexts{"01  [02:30]  ", "03  [02:20]  "}));
    EXPECT_EQ(Text(d, kAvailableLabel), "Available Tracks: 2");
    EXPECT_EQ(Text(d, kAvailableTotal), "Total :  [4:50]");
    // With track 2 left out, row 1 is track 3: a row number cannot be turned into a track by
    // adding one.
    DoubleClickRow(d, kAvailableList, 1);
    Click(d, IDOK);
  });
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{3}));
}

TEST_F(ProgramListEditorTest, AWorkBufferThatCannotBeHadLeavesOnlyCancel) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nLENGTH=100\nTITLE=Named\n");
  InsertDisc(kThreeTracks);
  SetProgramOrder({1});
  // Less than the LENGTH=100 in the section, which makes the editor fail to get its buffer.
  SetWorkBufferLimit(50);
  RunEditor([this](WindowHandle d) {
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, "Allocate memory failed. Can't save the title information.");
    EXPECT_EQ(ui.messageBoxes()[0].caption, "Error");
    EXPECT_EQ(ui.messageBoxes()[0].flags & MB_ICONMASK, unsigned{MB_ICONWARNING});
    EXPECT_EQ(ui.messageBoxes()[0].owner, d);
    EXPECT_TRUE(Rows(d, kAvailableList).empty());
    EXPECT_TRUE(Rows(d, kSelectedList).empty());
    // ClickDlgButton is used directly because a refused click is expected here, while Click would
    // report it as a failure.
    EXPECT_FALSE(ClickDlgButton(d, IDOK));
    EXPECT_FALSE(ClickDlgButton(d, kProgramButton));
    EXPECT_FALSE(ClickDlgButton(d, kEditTitleButton));
    Click(d, IDCANCEL);
  });
  // Even after the failure, the order set before the editor opened is kept.
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{1}));
}

TEST_F(ProgramListEditorTest, AProgramForADiscThatLeftMeanwhileIsNotGivenToTheNextDisc) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\n");
  InsertDisc(kThreeTracks);
  RunEditor([this](WindowHandle d) {
    DoubleClickRow(d, kAvailableList, 1);
    // The player finds another disc while the editor is open.
    InsertDisc({{1, 0}, {1, 0}}, "02-0200-0100-0100");
    SetProgramOrder({2, 1});
    Click(d, kProgramButton);
  });
  // The new disc's own order survives, although the Program button was pressed with track 2 in the
  // list.
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{2, 1}));
  EXPECT_TRUE(MainWindowCommands().empty());
  // The list still reaches the section of the disc it was made for.
  EXPECT_EQ(Stored("LIST"), "1 2");
  // Stored gives this text for a key that is missing, so nothing was written for the new disc.
  EXPECT_EQ(Stored("LIST", "02-0200-0100-0100"), "<none>");
}

}  // namespace
