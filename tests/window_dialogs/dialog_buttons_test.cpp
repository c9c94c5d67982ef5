// SPDX-License-Identifier: GPL-3.0-or-later
// Radio buttons, check boxes and push buttons: who changes the check marks,
// and the notices a click posts.
#include <gtest/gtest.h>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::Script;

// Each test drives one of the template dialogs through Run and then compares two things: the marks
// read while the dialog was open, and the WM_COMMAND notices the script kept.
class DialogButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_test::ResetScript(); }

  // Runs the template with the test's actions; afterwards the script holds
  // what the procedure received.
  void Run(const DialogTemplate& dialogTemplate, std::function<void(WindowHandle)> actions) {
    // The actions are moved on to the scripted run, which also closes the dialog. That closing
    // adds an IDCANCEL command of its own, which tests counting commands must allow for.
    dialog_test::RunScripted(driver, dialogTemplate, std::move(actions));
  }

  RecordingUiDriver driver;
};

// Gives the checked identifiers in ascending order, so tests can compare against a sorted list.
// Only BST_CHECKED counts; a box in the indeterminate state is left out.
std::vector<unsigned> Checked(WindowHandle dialog, unsigned first, unsigned last) {
  std::vector<unsigned> ids;
  for (unsigned id = first; id <= last; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
      ids.push_back(id);
    }
  }
  return ids;
}

TEST_F(DialogButtonsTest, CheckRadioButtonMarksOneOfItsRangeAndLeavesOtherRangesAlone) {
  Run(dialog_test::kFormatDialog, [](WindowHandle dialog) {
    EXPECT_TRUE(CheckRadioButton(dialog, 1009, 1012, 1011));
    EXPECT_TRUE(CheckRadioButton(dialog, 1014, 1015, 1015));
    EXPECT_TRUE(CheckRadioButton(dialog, 1016, 1017, 1017));
    // The query spans all three ranges at once, so a call that disturbed a neighbouring range
    // would show up here.
    EXPECT_EQ(Checked(dialog, 1009, 1017), (std::vector<unsigned>{1011, 1015, 1017}));
    // Moves the mark within the first range from 1011 to 1009. 1015 and 1017 must survive it.
    EXPECT_TRUE(CheckRadioButton(dialog, 1009, 1012, 1009));
    EXPECT_EQ(Checked(dialog, 1009, 1017), (std::vector<unsigned>{1009, 1015, 1017}));
    // An identifier outside the range clears the whole range.
    EXPECT_TRUE(CheckRadioButton(dialog, 1014, 1015, 9999));
    EXPECT_EQ(Checked(dialog, 1009, 1017), (std::vector<unsigned>{1009, 1017}));
  });
}

TEST_F(DialogButtonsTest, APlainRadioButtonLeavesItsMarkToTheProcedureButTellsTheClick) {
  Run(dialog_test::kFormatDialog, [](WindowHandle dialog) {
    CheckRadioButton(dialog, 1009, 1012, 1011);
    EXPECT_TRUE(ClickDlgButton(dialog, 1010));
    // The click was accepted, yet the mark stays on 1011: moving it is left to the procedure,
    // which does nothing here.
    EXPECT_EQ(Checked(dialog, 1009, 1012), (std::vector<unsigned>{1011}));
  });
  const auto commands = Script().Commands();
  // Stops the test before commands[0] is read from an empty list. More than one command is fine,
  // since closing the dialog sends one too.
  ASSERT_GE(commands.size(), 1u);
  EXPECT_EQ(dialog_test::CommandId(commands[0]), 1010u);
  EXPECT_EQ(dialog_test::NoticeCode(commands[0]), static_cast<unsigned>(BN_CLICKED));
  // A control's notice carries the control's handle in lParam. The handle is looked up again
  // below, once the dialog has ended, and then yields the identifier 0.
  EXPECT_NE(commands[0].lParam, 0);
  EXPECT_EQ(GetDlgCtrlID(reinterpret_cast<WindowHandle>(commands[0].lParam)), 0u);  // gone with the dialog
}

TEST_F(DialogButtonsTest, AnAutoRadioButtonChecksItselfAndClearsOnlyItsGroup) {
  std::vector<unsigned> afterFirst;
  std::vector<unsigned> afterSecond;
  Run(dialog_test::kChoiceDialog, [&](WindowHandle dialog) {
    CheckDlgButton(dialog, 1028, BST_CHECKED);  // a check box outside the group
    EXPECT_TRUE(ClickDlgButton(dialog, 1025));
    // The range takes in the check boxes as well as the radio group, so clearing more than the
    // group would lose the mark on 1028.
    afterFirst = Checked(dialog, 1024, 1030);
    EXPECT_TRUE(ClickDlgButton(dialog, 1027));
    afterSecond = Checked(dialog, 1024, 1030);
  });
  EXPECT_EQ(afterFirst, (std::vector<unsigned>{1025, 1028}));
  EXPECT_EQ(afterSecond, (std::vector<unsigned>{1027, 1028}));
  const auto commands = Script().Commands();
  ASSERT_GE(commands.size(), 2u);
  // The first command is the click on 1025, although 1028 was checked before it: a mark set by the
  // program leaves no command.
  EXPECT_EQ(dialog_test::CommandId(commands[0]), 1025u);
  EXPECT_EQ(dialog_test::CommandId(commands[1]), 1027u);
}

TEST_F(DialogButtonsTest, AutoCheckBoxesToggleOnClickAPlainOneDoesNot) {
  Run(dialog_test::kChoiceDialog, [](WindowHandle dialog) {
    EXPECT_TRUE(ClickDlgButton(dialog, 1029));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1029), BST_CHECKED);
    EXPECT_TRUE(ClickDlgButton(dialog, 1029));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1029), BST_UNCHECKED);
    // True only says that the button took the click. The plain box keeps its mark as it was, and
    // the notice is still expected in the list below.
    EXPECT_TRUE(ClickDlgButton(dialog, 1030));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1030), BST_UNCHECKED);
    EXPECT_TRUE(CheckDlgButton(dialog, 1030, BST_INDETERMINATE));
    // The third state is read back through BM_GETCHECK, so the message and the CheckDlgButton call
    // must agree on the same mark.
    EXPECT_EQ(SendDlgItemMessage(dialog, 1030, BM_GETCHECK, 0, 0), static_cast<LResult>(BST_INDETERMINATE));
    // Setting a mark is the program's doing: no notice.
    CheckDlgButton(dialog, 1028, BST_CHECKED);
  });
  std::vector<unsigned> ids;
  for (const auto& command : Script().Commands()) {
    ids.push_back(dialog_test::CommandId(command));
  }
  // Two clicks on 1029 and one on 1030 give three notices, in the order of the clicks. The last
  // entry is the command that closes the dialog.
  EXPECT_EQ(ids, (std::vector<unsigned>{1029, 1029, 1030, static_cast<unsigned>(IDCANCEL)}));
}

TEST_F(DialogButtonsTest, ADisabledOrHiddenButtonTakesNoClick) {
  Run(dialog_test::kChoiceDialog, [](WindowHandle dialog) {
    // The button refuses clicks until it is enabled below, after which the same call succeeds.
    EXPECT_FALSE(ClickDlgButton(dialog, 1040));
    EXPECT_FALSE(ClickDlgButton(dialog, 4242));
    EnableWindow(GetDlgItem(dialog, 1040), true);
    EXPECT_TRUE(ClickDlgButton(dialog, 1040));
    ShowWindow(GetDlgItem(dialog, 1029), SW_HIDE);
    EXPECT_FALSE(ClickDlgButton(dialog, 1029));
  });
  const auto commands = Script().Commands();
  // Of the four clicks only the one on the enabled 1040 leaves a command; the second entry is the
  // closing one. A refused click must leave no trace.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(dialog_test::CommandId(commands[0]), 1040u);
}

TEST_F(DialogButtonsTest, ButtonTextsKeepTheirMnemonicMarker) {
  Run(dialog_test::kListDialog, [](WindowHandle dialog) {
    EXPECT_TRUE(SetDlgItemText(dialog, 1002, "Sto&p"));
    char text[16];
    // The length counts the marker too: S, t, o, & and p make 5.
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 1002), text, sizeof text), 5);
    EXPECT_STREQ(text, "Sto&p");
  });
}

}  // namespace
