// SPDX-License-Identifier: GPL-3.0-or-later
// Combo box messages and the user's choice.
#include <gtest/gtest.h>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::Script;

constexpr unsigned kPlaylists = 1046;  // drop-down list, not sorted
constexpr unsigned kSortedBox = 1047;  // drop-down list, sorted

// Run opens the list dialog and plays the given actions against it, while the shared script keeps
// the messages its procedure receives. That record outlives the dialog, so checks on notices
// belong after Run returns.
class ComboBoxTest : public ::testing::Test {
 protected:
  // The script lives outside the fixture, so what an earlier test left there must go first. A
  // handler left in place could still hold references to that test's dead locals.
  void SetUp() override { dialog_test::ResetScript(); }
  void Run(std::function<void(WindowHandle)> actions) {
    dialog_test::RunScripted(driver, dialog_test::kListDialog, std::move(actions));
  }
  RecordingUiDriver driver;
};

// The text travels as the message's LParam. Messages without a text pass nullptr, which arrives as
// 0.
LResult Send(WindowHandle dialog, unsigned id, unsigned message, WParam wParam, const char* text) {
  return SendDlgItemMessage(dialog, id, message, wParam, reinterpret_cast<LParam>(text));
}

std::string RowText(WindowHandle dialog, unsigned id, int index) {
  char text[32];
  TextBuffer buffer{text, sizeof text};
  if (SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WParam>(index), reinterpret_cast<LParam>(&buffer)) ==
      CB_ERR) {
    return "<none>";
  }
  return text;
}

TEST_F(ComboBoxTest, RowsSelectionAndSearch) {
  Run([](WindowHandle dialog) {
    EXPECT_EQ(Send(dialog, kPlaylists, CB_ADDSTRING, 0, "Party"), 0);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_ADDSTRING, 0, "Rock Classics"), 1);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_INSERTSTRING, 1, "Jazz"), 1);
    // Index -1 means the end: with three rows present the new one becomes row 3.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_INSERTSTRING, static_cast<WParam>(-1), "Zydeco"), 3);
    // Only -1 appends. An index past the end is refused, and the count below stays at 4.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_INSERTSTRING, 9, "Nope"), CB_ERR);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_GETCOUNT, 0, nullptr), 4);
    EXPECT_EQ(RowText(dialog, kPlaylists, 1), "Jazz");
    // "Jazz" went in at 1 and pushed "Rock Classics" down to row 2. Its 13 bytes are counted
    // without the terminator.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_GETLBTEXTLEN, 2, nullptr), 13);
    EXPECT_EQ(RowText(dialog, kPlaylists, 4), "<none>");

    // Nothing is selected until the program or the user selects.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_GETCURSEL, 0, nullptr), CB_ERR);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_SETCURSEL, 2, nullptr), 2);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_GETCURSEL, 0, nullptr), 2);
    char shown[32];
    GetDlgItemText(dialog, kPlaylists, shown, sizeof shown);
    EXPECT_STREQ(shown, "Rock Classics");
    // Clearing the selection returns CB_ERR even when it works, so the result can't tell success
    // from failure; the CB_GETCURSEL after it does.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_SETCURSEL, static_cast<WParam>(-1), nullptr), CB_ERR);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_GETCURSEL, 0, nullptr), CB_ERR);

    // Starting at -1 searches from the first row. Case is ignored, but the whole text must match,
    // so "Rock" alone finds nothing.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_FINDSTRINGEXACT, static_cast<WParam>(-1), "rock classics"), 2);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_FINDSTRINGEXACT, static_cast<WParam>(-1), "Rock"), CB_ERR);

    // Deleting returns the number of rows left, here 3. The valid rows are then 0 to 2, which
    // makes 3 an error on the next line.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_DELETESTRING, 0, nullptr), 3);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_DELETESTRING, 3, nullptr), CB_ERR);
    EXPECT_EQ(RowText(dialog, kPlaylists, 0), "Jazz");
    EXPECT_EQ(Send(dialog, kPlaylists, CB_RESETCONTENT, 0, nullptr), 0);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_GETCOUNT, 0, nullptr), 0);
    // A box that is not sorted keeps the order of its additions.
    EXPECT_EQ(Send(dialog, kPlaylists, CB_ADDSTRING, 0, "Waves"), 0);
    EXPECT_EQ(Send(dialog, kPlaylists, CB_ADDSTRING, 0, "Bach"), 1);
    EXPECT_EQ(RowText(dialog, kPlaylists, 0), "Waves");

    EXPECT_EQ(Send(dialog, kSortedBox, CB_ADDSTRING, 0, "midi"), 0);
    EXPECT_EQ(Send(dialog, kSortedBox, CB_ADDSTRING, 0, "Bach"), 0);
    // Sorting ignores case: "Waves" lands after "midi" at 2, while plain byte order would put the
    // capital W before the small m, at 1.
    EXPECT_EQ(Send(dialog, kSortedBox, CB_ADDSTRING, 0, "Waves"), 2);
  });
  for (const auto& command : Script().Commands()) {
    EXPECT_NE(dialog_test::NoticeCode(command), static_cast<unsigned>(CBN_SELCHANGE)) << "no user choice was made";
  }
}

TEST_F(ComboBoxTest, ASortedBoxIsShownLikeAnyOther) {
  Run([](WindowHandle dialog) {
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kPlaylists)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kSortedBox)));
  });
}

TEST_F(ComboBoxTest, TheUsersChoicePostsSelChangeWithTheNewSelection) {
  // -5 is neither a row nor CB_ERR, so a notice that never came can't pass for a selection.
  LResult selectedWhenTold = -5;
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam wParam, LParam) -> std::intptr_t {
    if (message == WM_COMMAND && LowWord(wParam) == kPlaylists && HighWord(wParam) == CBN_SELCHANGE) {
      // The selection is read while the notice is being handled, which proves that the box was
      // updated before the program was told.
      selectedWhenTold = SendDlgItemMessage(dialog, kPlaylists, CB_GETCURSEL, 0, 0);
    }
    return 0;
  };
  Run([](WindowHandle dialog) {
    Send(dialog, kPlaylists, CB_ADDSTRING, 0, "Party");
    Send(dialog, kPlaylists, CB_ADDSTRING, 0, "Rock");
    EXPECT_TRUE(ChooseDlgComboItem(dialog, kPlaylists, 1));
    // Two rows make 1 the last valid choice, so 2 must be refused.
    EXPECT_FALSE(ChooseDlgComboItem(dialog, kPlaylists, 2));
  });
  EXPECT_EQ(selectedWhenTold, 1);
}

}  // namespace
