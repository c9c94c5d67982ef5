// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog manager's keys: Enter, Escape, Tab and the arrows in a group
// of radio buttons.
#include <gtest/gtest.h>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::Script;

// Here the dialog's result matters as much as its notices, so Run calls DialogBoxParam itself and
// hands the result back. The actions must therefore bring the dialog to an end, by a key or with
// EndDialog.
class DialogKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_test::ResetScript(); }
  // Runs the dialog; its result is the command that ended it.
  std::intptr_t Run(const DialogTemplate& dialogTemplate, std::function<void(WindowHandle)> actions) {
    // Queued first, because the call below blocks until the dialog is over.
    driver.AnswerNextDialog(std::move(actions));
    return DialogBoxParam(&dialogTemplate, nullptr, dialog_test::ScriptedProcedure, 0);
  }
  RecordingUiDriver driver;
};

TEST_F(DialogKeysTest, EnterInAnEditFieldIsTheDefaultButton) {
  const std::intptr_t result = Run(dialog_test::kInnerDialog, [](WindowHandle dialog) {
    SetFocus(GetDlgItem(dialog, 1021));
    PressDlgKey(dialog, VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  const auto commands = Script().Commands();
  ASSERT_FALSE(commands.empty());
  // Comparing the whole wParam also checks its high word: it must be 0, which is BN_CLICKED.
  EXPECT_EQ(commands.back().wParam, static_cast<WParam>(IDOK));
  EXPECT_EQ(reinterpret_cast<WindowHandle>(commands.back().lParam) != nullptr, true);
}

TEST_F(DialogKeysTest, EnterOnAFocusedPushButtonIsThatButton) {
  std::vector<unsigned> ids;
  // Collects every click and ends the dialog itself on 1002. Returning 1 marks that command as
  // handled; everything else gets 0.
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam wParam, LParam) -> std::intptr_t {
    if (message == WM_COMMAND && HighWord(wParam) == BN_CLICKED) {
      ids.push_back(LowWord(wParam));
      if (LowWord(wParam) == 1002) {
        EndDialog(dialog, 1002);
        return 1;
      }
    }
    return 0;
  };
  EXPECT_EQ(Run(dialog_test::kListDialog,
                [](WindowHandle dialog) {
                  SetFocus(GetDlgItem(dialog, 1002));
                  PressDlgKey(dialog, VK_RETURN);
                }),
            1002);
  // A single entry shows that Enter didn't press the default button as well.
  EXPECT_EQ(ids, (std::vector<unsigned>{1002}));
}

TEST_F(DialogKeysTest, EscapeIsCancelEvenFromAList) {
  EXPECT_EQ(Run(dialog_test::kListDialog,
                [](WindowHandle dialog) {
                  SetFocus(GetDlgItem(dialog, 1000));
                  PressDlgKey(dialog, VK_ESCAPE);
                }),
            IDCANCEL);
}

TEST_F(DialogKeysTest, ADisabledDefaultButtonIgnoresEnter) {
  EXPECT_EQ(Run(dialog_test::kInnerDialog,
                [](WindowHandle dialog) {
                  // Were Enter still to reach the disabled button, the result would be IDOK.
                  // Escape then ends the dialog, so that the test can finish.
                  EnableWindow(GetDlgItem(dialog, IDOK), false);
                  SetFocus(GetDlgItem(dialog, 1021));
                  PressDlgKey(dialog, VK_RETURN);
                  PressDlgKey(dialog, VK_ESCAPE);
                }),
            IDCANCEL);
}

TEST_F(DialogKeysTest, TabWalksTheTabStopsAndARadioGroupIsOneStop) {
  std::vector<unsigned> order;
  std::vector<unsigned> backwards;
  Run(dialog_test::kFormatDialog, [&](WindowHandle dialog) {
    CheckRadioButton(dialog, 1009, 1012, 1011);
    CheckRadioButton(dialog, 1016, 1017, 1017);
    // Starts on the last stop, so the first Tab has to wrap round to the beginning, and six
    // presses make one full circle back to 2.
    SetFocus(GetDlgItem(dialog, 2));
    for (int i = 0; i < 6; ++i) {
      PressDlgKey(dialog, VK_TAB);
      order.push_back(GetDlgCtrlID(GetFocus()));
    }
    for (int i = 0; i < 3; ++i) {
      // The third argument turns Tab backwards. From 2 the walk passes 1 and then enters each
      // radio group once, at the same button as going forwards.
      PressDlgKey(dialog, VK_TAB, true);
      backwards.push_back(GetDlgCtrlID(GetFocus()));
    }
    // No key used here closes the dialog, so it is ended by hand.
    EndDialog(dialog, 0);
  });
  // The rate group is entered at its checked button, the size group (none
  // checked) at its first, the channel group at its checked one.
  EXPECT_EQ(order, (std::vector<unsigned>{1011, 1013, 1014, 1017, 1, 2}));
  EXPECT_EQ(backwards, (std::vector<unsigned>{1, 1017, 1014}));
}

TEST_F(DialogKeysTest, ArrowsMoveWithinAnAutoRadioGroupAndCheckAsTheyGo) {
  std::vector<unsigned> checked;
  Run(dialog_test::kChoiceDialog, [&](WindowHandle dialog) {
    // The click also gives the button the focus, from which the arrows start.
    ClickDlgButton(dialog, 1024);
    PressDlgKey(dialog, VK_DOWN);
    checked.push_back(GetDlgCtrlID(GetFocus()));
    PressDlgKey(dialog, VK_DOWN);
    PressDlgKey(dialog, VK_DOWN);
    PressDlgKey(dialog, VK_DOWN);  // wraps round to the first
    checked.push_back(GetDlgCtrlID(GetFocus()));
    // Adds every checked button of the group. Exactly one is expected, so a mark left behind on
    // the way would make the list too long.
    for (unsigned id = 1024; id <= 1027; ++id) {
      if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
        checked.push_back(id);
      }
    }
    // Wraps the other way, from the first button 1024 to the last, 1027.
    PressDlgKey(dialog, VK_UP);
    checked.push_back(GetDlgCtrlID(GetFocus()));
    EndDialog(dialog, 0);
  });
  // In order: the focus after one Down, the focus after three more (1026, 1027, 1024), the one
  // checked button, and the focus after Up.
  EXPECT_EQ(checked, (std::vector<unsigned>{1025, 1024, 1024, 1027}));
}

}  // namespace
