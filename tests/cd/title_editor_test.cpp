// SPDX-License-Identifier: GPL-3.0-or-later
// The title editor and the track description dialog, opened from the program
// list editor: what they save and when, what they drop, the rows they hand
// back, texts that a profile file could not hold, a work buffer that cannot
// grow, and a disc title file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "cd/disc_title_file.h"
#include "cd/title_editors.h"
#include "cd/title_work_buffer.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "platform/window/window.h"
#include "tests/cd/title_editor_fixture.h"

namespace {

using RowTexts = std::vector<std::string>;

// Drives three dialogs nested in one another: the program list editor opens the title editor,
// which opens the track description dialog. An answer has to be given to the driver before the
// click that opens its dialog, because it runs inside that click and the lines after the click
// already see its result. Text accepted in the description dialog goes only as far as the rows of
// the title editor; OK there writes title, tracks and length to the file, and Cancel drops them.
class TitleDialogTest : public TitleEditorTest {
 protected:
  // Opens the title editor from the program list editor; answer acts on it.
  void EditTitles(std::function<void(WindowHandle)> answer, std::function<void(WindowHandle)> after = {}) {
    // Registered ahead of RunEditor, since the title editor opens and closes within the click on
    // kEditTitleButton below.
    ui.AnswerDialog(kTitleDialog, std::move(answer));
    RunEditor([after](WindowHandle d) {
      Click(d, kEditTitleButton);
      // By now the title editor is gone, so after sees the program list editor with whatever was
      // saved or dropped.
      if (after) after(d);
      // RunEditor needs its dialog closed; the IsWindow test allows for an after that has closed
      // it already.
      if (IsWindow(d)) Click(d, IDCANCEL);
    });
  }
  // Describes the track of row in the title editor through the track description dialog.
  void Describe(WindowHandle titles, int row, const std::string& text, unsigned close = IDOK) {
    ui.AnswerNextDialog([text, close](WindowHandle d) {
      Type(d, kDescriptionField, text);
      Click(d, close);
    });
    // Rows count from 0, so row 2 opens track 3. The description dialog is answered before this
    // returns, so callers can check the row straight away.
    DoubleClickRow(titles, kTrackList, row);
  }
};

// LENGTH is the longest text saved: "Blue in Green" has 13 characters, one more than "Kind of
// Blue". The two tracks left without a description still get their keys, with empty values.
TEST_F(TitleDialogTest, OkSavesTheTitleAndEveryTrackInOrder) {
  InsertDisc(kThreeTracks);
  EditTitles(
      [this](WindowHandle t) {
        EXPECT_EQ(Text(t, kTitleField), "");
        // With no description, a row still ends in the two blanks that would come before it.
        EXPECT_EQ(Rows(t, kTrackList), (RowTexts{"01  [02:30]  ", "02  [02:15]  ", "03  [02:20]  "}));
        Type(t, kTitleField, "Kind of Blue");
        Describe(t, 2, "Blue in Green");
        EXPECT_EQ(Rows(t, kTrackList)[2], "03  [02:20]  Blue in Green");
        // Putting the new text into the row must not lose its selection.
        EXPECT_EQ(SelectedRows(t, kTrackList), (std::vector<int>{2}));
        Click(t, IDOK);
      },
      [](WindowHandle d) {
        // Back in the program list editor every row shows what was saved.
        EXPECT_EQ(Text(d, kTitleLabel), "Title : Kind of Blue");
        EXPECT_EQ(Rows(d, kAvailableList)[2], "03  [02:20]  Blue in Green");
      });
  EXPECT_EQ(
      TitleFileText(),
      "[03-0705-0230-0220]\nTRACKS=3\nTITLE=Kind of Blue\nTRACK01=\nTRACK02=\nTRACK03=Blue in Green\nLENGTH=13\n");
  EXPECT_EQ(Cd.discKnown, 1);
  // Dialogs are recorded in the order they opened, so index 0 is the program list editor.
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "Edit Title");
  EXPECT_EQ(ui.dialogs()[2].title, "Edit Track Description");
}

TEST_F(TitleDialogTest, TheTrackDialogShowsTheTrackAndItsDescription) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nTITLE=Named\nTRACK02=So What\nLENGTH=7\n");
  InsertDisc(kThreeTracks);
  EditTitles([this](WindowHandle t) {
    EXPECT_EQ(Text(t, kTitleField), "Named");
    ui.AnswerNextDialog([](WindowHandle d) {
      // The label is the row without its description, which the field holds by itself.
      EXPECT_EQ(Text(d, kTrackLabel), "Track : 02  [02:15]");
      EXPECT_EQ(Text(d, kDescriptionField), "So What");
      Click(d, IDCANCEL);
    });
    DoubleClickRow(t, kTrackList, 1);
    EXPECT_EQ(Rows(t, kTrackList)[1], "02  [02:15]  So What");
    Click(t, IDCANCEL);
  });
}

TEST_F(TitleDialogTest, CancelDropsEverythingTypedInTheTitleEditor) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nTITLE=Old\n");
  InsertDisc(kThreeTracks);
  const std::string file = TitleFileText();
  // The description is confirmed with OK in its own dialog and still has to go when the title
  // editor is cancelled.
  EditTitles(
      [this](WindowHandle t) {
        Type(t, kTitleField, "New");
        Describe(t, 0, "Typed");
        Click(t, IDCANCEL);
      },
      [](WindowHandle d) {
        EXPECT_EQ(Text(d, kTitleLabel), "Title : Old");
        EXPECT_EQ(Rows(d, kAvailableList)[0], "01  [02:30]  ");
      });
  EXPECT_EQ(TitleFileText(), file);
}

// Each dialog opens with the focus on its text, and its close box is Cancel.
TEST_F(TitleDialogTest, EachOpensOnItsTextAndItsCloseBoxDropsWhatWasTyped) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nTITLE=Old\n");
  InsertDisc(kThreeTracks);
  const std::string file = TitleFileText();
  EditTitles(
      [this](WindowHandle t) {
        EXPECT_EQ(GetFocus(), GetDlgItem(t, kTitleField));
        Type(t, kTitleField, "New");
        ui.AnswerNextDialog([](WindowHandle d) {
          EXPECT_EQ(GetFocus(), GetDlgItem(d, kDescriptionField));
          Type(d, kDescriptionField, "Typed");
          // The fixture's actions run what they queue, but CloseDlg is called directly here, so
          // the test has to pump the messages itself.
          EXPECT_TRUE(CloseDlg(d));
          PumpMessages();
        });
        DoubleClickRow(t, kTrackList, 0);
        EXPECT_EQ(Rows(t, kTrackList)[0], "01  [02:30]  ");
        EXPECT_TRUE(CloseDlg(t));
        PumpMessages();
      },
      [](WindowHandle d) {
        // Closing the title editor must leave the editor that opened it running.
        EXPECT_TRUE(IsWindow(d));
        EXPECT_EQ(Text(d, kTitleLabel), "Title : Old");
      });
  EXPECT_EQ(TitleFileText(), file);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  // Shows that the close box ended these two dialogs, not a timeout.
  EXPECT_FALSE(ui.dialogs()[1].timedOut);
  EXPECT_FALSE(ui.dialogs()[2].timedOut);
}

TEST_F(TitleDialogTest, TitlesSavedStaySavedWhenTheProgramListEditorIsCancelled) {
  InsertDisc(kThreeTracks);
  SetProgramOrder({2});
  // The double click adds track 1 to the program, and EditTitles then cancels the program list
  // editor: the title is already in the file, while the stored list and the player's order must
  // stay untouched.
  EditTitles(
      [](WindowHandle t) {
        Type(t, kTitleField, "Named at last");
        Click(t, IDOK);
      },
      [](WindowHandle d) { DoubleClickRow(d, kAvailableList, 0); });
  EXPECT_EQ(Stored("TITLE"), "Named at last");
  EXPECT_EQ(Stored("LIST"), "<none>");
  EXPECT_EQ(ProgramOrder(), (std::vector<int>{2}));
  // Now named, the next OK of the program list editor stores its list.
  RunEditor([](WindowHandle d) { Click(d, IDOK); });
  // One entry, track 2: the count comes first. The blank written before the count is dropped when
  // the profile is read.
  EXPECT_EQ(Stored("LIST"), "1 2");
}

TEST_F(TitleDialogTest, TextsAProfileFileCouldMisreadAreSavedWhole) {
  InsertDisc(kThreeTracks);
  // The different last character gives away a text cut short by even one character; 1999 plus 1
  // makes the LENGTH of 2000 below.
  const std::string longText = std::string(1999, 'x') + "!";
  EditTitles([&](WindowHandle t) {
    Type(t, kTitleField, "[Rack]");
    Describe(t, 0, ";comment?");
    Describe(t, 1, " =blank= ");
    Describe(t, 2, longText);
    Click(t, IDOK);
  });
  EXPECT_EQ(ReadDiscTitle(kDiscId), "[Rack]");
  EXPECT_EQ(ReadTrackText(kDiscId, 1), ";comment?");
  EXPECT_EQ(ReadTrackText(kDiscId, 2), " =blank= ");
  EXPECT_EQ(ReadTrackText(kDiscId, 3), longText);
  EXPECT_EQ(Stored("LENGTH"), "2000");
  // And they come back whole in the editors.
  InsertDisc(kThreeTracks);
  EditTitles([&](WindowHandle t) {
    EXPECT_EQ(Rows(t, kTrackList)[2], "03  [02:20]  " + longText);
    Click(t, IDCANCEL);
  });
}

TEST_F(TitleDialogTest, ALineBreakIsRefusedWithAMessageAndTheDialogStaysOpen) {
  InsertDisc(kThreeTracks);
  EditTitles([this](WindowHandle t) {
    ui.AnswerNextDialog([this](WindowHandle d) {
      Type(d, kDescriptionField, "one\ntwo");
      Click(d, IDOK);
      ASSERT_EQ(ui.messageBoxes().size(), 1u);
      EXPECT_EQ(ui.messageBoxes()[0].owner, d);
      EXPECT_NE(ui.messageBoxes()[0].text.find("one line"), std::string::npos);
      // The same dialog takes the corrected text, so the refusal must not have closed it.
      Type(d, kDescriptionField, "one two");
      Click(d, IDOK);
    });
    DoubleClickRow(t, kTrackList, 0);
    EXPECT_EQ(Rows(t, kTrackList)[0], "01  [02:30]  one two");
    Type(t, kTitleField, "a\r\nb");
    Click(t, IDOK);
    EXPECT_EQ(ui.messageBoxes().size(), 2u);
    // The refused OK wrote nothing, not even TRACKS, although track 1 already has an accepted
    // description: the line break has to be found before the first write.
    EXPECT_FALSE(std::filesystem::exists(TitleFilePath()));
    Type(t, kTitleField, "a b");
    Click(t, IDOK);
  });
  EXPECT_EQ(Stored("TITLE"), "a b");
  EXPECT_EQ(Stored("TRACK01"), "one two");
}

TEST_F(TitleDialogTest, ADescriptionTheBufferCannotHoldLeavesTheRowAsItWas) {
  InsertDisc(kThreeTracks);
  // Too small for the 60 characters typed below, so taking over the description fails on the
  // buffer.
  SetWorkBufferLimit(40);
  EditTitles([this](WindowHandle t) {
    Describe(t, 0, std::string(60, 'd'));
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, "Allocate memory failed. Can't save the title information.");
    EXPECT_EQ(ui.messageBoxes()[0].caption, "Error");
    EXPECT_EQ(Rows(t, kTrackList)[0], "01  [02:30]  ");
    // From then on no description is taken over, even one that would fit.
    Describe(t, 1, "short");
    EXPECT_EQ(Rows(t, kTrackList)[1], "02  [02:15]  ");
    // The second refusal is silent: the count stays at the one message of the first.
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
    Click(t, IDCANCEL);
  });
}

TEST_F(TitleDialogTest, ASaveTheBufferCannotHoldStopsWhereItIs) {
  WriteTitleFile("[03-0705-0230-0220]\nTRACKS=3\nTITLE=Old\nTRACK01=Kept\n");
  InsertDisc(kThreeTracks);
  SetWorkBufferLimit(40);
  EditTitles([this](WindowHandle t) {
    Type(t, kTitleField, std::string(50, 't'));
    Click(t, IDOK);
    EXPECT_EQ(ui.messageBoxes().size(), 1u);
  });
  EXPECT_EQ(Stored("TRACKS"), "3");
  EXPECT_EQ(Stored("TITLE"), "Old");
  EXPECT_EQ(Stored("TRACK01"), "Kept");
  EXPECT_EQ(Stored("LENGTH"), "<none>");
}

// A folder at the file's path makes the write fail whatever rights the test runs with. The failed
// save keeps the dialog open with its text, so the answer has to close it with Cancel.
TEST_F(TitleDialogTest, AFileThatCannotBeWrittenIsToldAndNothingTypedIsLost) {
  InsertDisc(kThreeTracks);
  std::filesystem::create_directories(TitleFilePath());  // a folder where the file should be
  EditTitles([this](WindowHandle t) {
    Type(t, kTitleField, "Unsaved");
    Click(t, IDOK);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, "The titles could not be saved in " + TitleFilePath() + ".");
    EXPECT_EQ(ui.messageBoxes()[0].owner, t);
    EXPECT_TRUE(IsWindow(t));
    EXPECT_EQ(Text(t, kTitleField), "Unsaved");
    Click(t, IDCANCEL);
  });
  // Nothing reached the file, so the disc must not count as named.
  EXPECT_EQ(Cd.discKnown, 0);
}

// The section says 4 tracks and the disc has 3, so its texts are taken for another disc's and the
// editor starts empty.
TEST_F(TitleDialogTest, ASectionOfAnotherTrackCountIsNamedAfresh) {
  WriteTitleFile(
      "[03-0705-0230-0220]\nTRACKS=4\nTITLE=Other disc\nTRACK01=Other\nTRACK04=Fourth\nLIST= 2 4 1\n"
      "[99-9999-9999-9999]\nTRACKS=99\n");
  InsertDisc(kThreeTracks);
  EXPECT_EQ(Cd.discKnown, 0);
  EditTitles([](WindowHandle t) {
    EXPECT_EQ(Text(t, kTitleField), "");
    EXPECT_EQ(Rows(t, kTrackList)[0], "01  [02:30]  ");
    Type(t, kTitleField, "This disc");
    Click(t, IDOK);
  });
  EXPECT_EQ(Stored("TRACKS"), "3");
  EXPECT_EQ(Stored("TITLE"), "This disc");
  EXPECT_EQ(Stored("TRACK01"), "");
  EXPECT_EQ(Stored("TRACKS", "99-9999-9999-9999"), "99");
}

}  // namespace
