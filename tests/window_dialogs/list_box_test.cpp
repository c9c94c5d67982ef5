// SPDX-License-Identifier: GPL-3.0-or-later
// List box messages, as the program's editors use them, and the notices of
// the user's clicks.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <sstream>

#include "platform/window/dialog.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::Script;

constexpr unsigned kMultiple = 1000;  // LBS_MULTIPLESEL | LBS_NOTIFY
constexpr unsigned kSorted = 1020;    // LBS_SORT | LBS_NOTIFY, single selection
constexpr unsigned kExtended = 1030;  // LBS_EXTENDEDSEL, no notices
constexpr unsigned kThen = 5000;      // a command the tests post to look after the queue ran

// Each test hands Run a lambda that works on the open dialog's handle. Notices are read through
// NoticesOf after Run returns, from the record kept behind Script(), not in the fixture.
class ListBoxTest : public ::testing::Test {
 protected:
  // The record behind Script() outlives a single test, so it is reset first; otherwise commands
  // from an earlier test would be counted by NoticesOf.
  void SetUp() override { dialog_test::ResetScript(); }
  void Run(std::function<void(WindowHandle)> actions) {
    dialog_test::RunScripted(driver, dialog_test::kListDialog, std::move(actions));
  }
  // Filters the recorded commands by control id and keeps their order, so a test can compare a
  // whole sequence of notices. A control that sent nothing gives an empty vector.
  std::vector<unsigned> NoticesOf(unsigned id) const {
    std::vector<unsigned> notices;
    for (const auto& command : Script().Commands()) {
      if (dialog_test::CommandId(command) == id) {
        notices.push_back(dialog_test::NoticeCode(command));
      }
    }
    return notices;
  }
  RecordingUiDriver driver;
};

// Joins the row texts with "|", so three rows read "03|01|02". An empty list gives "", and so does
// a list holding one empty row. A count of LB_ERR is negative and skips the loop.
std::string Rows(WindowHandle dialog, unsigned list) {
  std::string rows;
  const LResult count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
  for (LResult i = 0; i < count; ++i) {
    // Room for 63 bytes and the terminator; a longer row would come back cut, so the rows compared
    // through this helper have to stay short.
    char text[64];
    TextBuffer buffer{text, sizeof text};
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WParam>(i), reinterpret_cast<LParam>(&buffer));
    rows += (i > 0 ? "|" : "") + std::string(text);
  }
  return rows;
}

// Lists the selected row numbers in ascending order, such as "0,2". It asks row by row with
// LB_GETSEL because LB_GETSELCOUNT is refused by a single-selection list and LB_GETCURSEL names
// just one row.
std::string Selection(WindowHandle dialog, unsigned list) {
  std::string selected;
  const LResult count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
  for (LResult i = 0; i < count; ++i) {
    // LB_GETSEL answers 1, 0 or LB_ERR. LB_ERR is negative, so the test is for more than 0, not
    // for nonzero.
    if (SendDlgItemMessage(dialog, list, LB_GETSEL, static_cast<WParam>(i), 0) > 0) {
      selected += (selected.empty() ? "" : ",") + std::to_string(i);
    }
  }
  return selected;
}

// One message to the list and the answer it must give. A step relies on the rows and selection
// that the steps before it left behind.
struct Step {
  unsigned message;
  WParam wParam;
  const char* text;  // lParam when set, else number
  LParam number;
  LResult expected;
};

// The steps run on an emptied list, then the end state is compared: rows in the format of Rows,
// selection in that of Selection.
struct ListCase {
  const char* name;
  unsigned list;
  std::vector<Step> steps;
  const char* rows;
  const char* selection;
  int caret;  // -1: not checked
};

// As a row number, -1 depends on the message: LB_INSERTSTRING appends, LB_FINDSTRINGEXACT starts
// at the first row, LB_SETCURSEL clears the selection, and LB_DELETESTRING refuses it.
const WParam kAll = static_cast<WParam>(-1);

// The index is where the row lands, not how many rows there are: in a sorted list holding "beta",
// adding "Alpha" answers 0.
Step Add(const char* text, LResult index) { return Step{LB_ADDSTRING, 0, text, 0, index}; }

// LB_SETSEL takes the on/off flag in wParam and the row in lParam, so {LB_SETSEL, 1, nullptr, 3,
// 0} selects row 3. In the sorted case "alpha" equals "Alpha" apart from case and lands after it,
// at 1. In the find case the start row is looked at last: from row 0 "rock" is found at 2, and
// from row 2 the search wraps to 0. Inserting at 5 into three rows is refused and leaves them
// unchanged.
const ListCase kListCases[] = {
    {"an unsorted list keeps the order rows come in",
     kMultiple,
     {Add("03", 0), Add("01", 1), Add("02", 2)},
     "03|01|02",
     "",
     -1},
    {"a sorted list places added rows without regard to case",
     kSorted,
     {Add("beta", 0), Add("Alpha", 0), Add("gamma", 2), Add("alpha", 1)},
     "Alpha|alpha|beta|gamma",
     "",
     -1},
    {"insert puts a row where it is told, even in a sorted list",
     kSorted,
     {Add("b", 0),
      {LB_INSERTSTRING, 0, "z", 0, 0},
      {LB_INSERTSTRING, kAll, "a", 0, 2},
      {LB_INSERTSTRING, 5, "q", 0, LB_ERR}},
     "z|b|a",
     "",
     -1},
    {"delete answers the rows left and refuses a row that is not there",
     kMultiple,
     {Add("a", 0),
      Add("b", 1),
      Add("c", 2),
      {LB_DELETESTRING, 1, nullptr, 0, 2},
      {LB_DELETESTRING, 5, nullptr, 0, LB_ERR},
      {LB_DELETESTRING, kAll, nullptr, 0, LB_ERR}},
     "a|c",
     "",
     -1},
    {"multiple selection selects and clears single rows",
     kMultiple,
     {Add("a", 0),
      Add("b", 1),
      Add("c", 2),
      Add("d", 3),
      {LB_SETSEL, 1, nullptr, 1, 0},
      {LB_SETSEL, 1, nullptr, 3, 0},
      {LB_SETSEL, 0, nullptr, 1, 0},
      {LB_GETSELCOUNT, 0, nullptr, 0, 1},
      {LB_GETSEL, 3, nullptr, 0, 1},
      {LB_GETSEL, 1, nullptr, 0, 0},
      {LB_GETSEL, 9, nullptr, 0, LB_ERR},
      {LB_SETSEL, 1, nullptr, 7, LB_ERR}},
     "a|b|c|d",
     "3",
     -1},
    {"row -1 of LB_SETSEL is every row",
     kMultiple,
     {Add("a", 0),
      Add("b", 1),
      Add("c", 2),
      {LB_SETSEL, 1, nullptr, -1, 0},
      {LB_GETSELCOUNT, 0, nullptr, 0, 3},
      {LB_SETSEL, 0, nullptr, -1, 0},
      {LB_GETSELCOUNT, 0, nullptr, 0, 0},
      {LB_SETSEL, 1, nullptr, 2, 0}},
     "a|b|c",
     "2",
     -1},
    {"a single-selection list refuses the multiple-selection calls",
     kSorted,
     {Add("a", 0),
      Add("b", 1),
      {LB_SETSEL, 1, nullptr, 0, LB_ERR},
      {LB_GETSELCOUNT, 0, nullptr, 0, LB_ERR},
      {LB_GETCURSEL, 0, nullptr, 0, LB_ERR},
      {LB_SETCURSEL, 1, nullptr, 0, 1},
      {LB_GETCURSEL, 0, nullptr, 0, 1},
      {LB_SETCURSEL, 0, nullptr, 0, 0},
      {LB_GETCURSEL, 0, nullptr, 0, 0}},
     "a|b",
     "0",
     -1},
    {"LB_SETCURSEL -1 clears the selection and answers LB_ERR",
     kSorted,
     {Add("a", 0),
      {LB_SETCURSEL, 0, nullptr, 0, 0},
      {LB_SETCURSEL, kAll, nullptr, 0, LB_ERR},
      {LB_GETCURSEL, 0, nullptr, 0, LB_ERR}},
     "a",
     "",
     -1},
    {"a multiple-selection list refuses LB_SETCURSEL",
     kMultiple,
     {Add("a", 0), {LB_SETCURSEL, 0, nullptr, 0, LB_ERR}},
     "a",
     "",
     -1},
    {"the caret moves apart from the selection",
     kMultiple,
     {Add("a", 0),
      Add("b", 1),
      Add("c", 2),
      {LB_SETSEL, 1, nullptr, 0, 0},
      {LB_SETCARETINDEX, 2, nullptr, 0, 0},
      {LB_GETCARETINDEX, 0, nullptr, 0, 2},
      {LB_GETSEL, 2, nullptr, 0, 0},
      {LB_SETCARETINDEX, 7, nullptr, 0, LB_ERR},
      {LB_GETCARETINDEX, 0, nullptr, 0, 2}},
     "a|b|c",
     "0",
     2},
    {"find exact: whole rows, letter case aside, after the start row, wrapping",
     kMultiple,
     {Add("Rock", 0),
      Add("Rock Classics", 1),
      Add("rock", 2),
      {LB_FINDSTRINGEXACT, kAll, "ROCK", 0, 0},
      {LB_FINDSTRINGEXACT, 0, "rock", 0, 2},
      {LB_FINDSTRINGEXACT, 2, "rock", 0, 0},
      {LB_FINDSTRINGEXACT, kAll, "Roc", 0, LB_ERR},
      {LB_FINDSTRINGEXACT, kAll, "rock classics", 0, 1}},
     "Rock|Rock Classics|rock",
     "",
     -1},
    {"reset empties the list and its caret",
     kMultiple,
     {Add("a", 0),
      Add("b", 1),
      {LB_SETCARETINDEX, 1, nullptr, 0, 0},
      {LB_RESETCONTENT, 0, nullptr, 0, 0},
      {LB_GETCOUNT, 0, nullptr, 0, 0},
      {LB_GETCARETINDEX, 0, nullptr, 0, 0},
      {LB_GETTEXTLEN, 0, nullptr, 0, LB_ERR}},
     "",
     "",
     0},
    {"extended selection takes several rows through LB_SETSEL",
     kExtended,
     {Add("a", 0),
      Add("b", 1),
      Add("c", 2),
      {LB_SETSEL, 1, nullptr, 0, 0},
      {LB_SETSEL, 1, nullptr, 2, 0},
      {LB_GETSELCOUNT, 0, nullptr, 0, 2}},
     "a|b|c",
     "0,2",
     -1},
};

TEST_F(ListBoxTest, MessagesTable) {
  Run([](WindowHandle dialog) {
    for (const ListCase& c : kListCases) {
      SCOPED_TRACE(c.name);
      // The cases share the lists of one dialog. Rows left by the case before would shift each
      // expected index.
      SendDlgItemMessage(dialog, c.list, LB_RESETCONTENT, 0, 0);
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // A text step passes its pointer as lParam and ignores number. The choice hangs on the
        // pointer, not on the number, so 0 and -1 stay usable as row numbers.
        const LParam lParam = s.text != nullptr ? reinterpret_cast<LParam>(s.text) : s.number;
        EXPECT_EQ(SendDlgItemMessage(dialog, c.list, s.message, s.wParam, lParam), s.expected);
      }
      EXPECT_EQ(Rows(dialog, c.list), c.rows);
      EXPECT_EQ(Selection(dialog, c.list), c.selection);
      if (c.caret >= 0) {
        EXPECT_EQ(SendDlgItemMessage(dialog, c.list, LB_GETCARETINDEX, 0, 0), c.caret);
      }
    }
  });
  // The program's own changes are not the user's: no LBN_SELCHANGE.
  for (unsigned list : {kMultiple, kSorted}) {
    // Just LBN_SELCHANGE is counted, so focus notices do not matter here. The extended list is
    // left out because it has no LBS_NOTIFY and its silence would prove nothing.
    const std::vector<unsigned> notices = NoticesOf(list);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), LBN_SELCHANGE), 0) << list;
  }
}

TEST_F(ListBoxTest, SelectedItemsComeAscendingAndFitTheRoomGiven) {
  Run([](WindowHandle dialog) {
    for (const char* row : {"01", "02", "03", "04", "05"}) {
      SendDlgItemMessage(dialog, kMultiple, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row));
    }
    // Selected in the order 4, 0, 2, so an answer in order of selection would differ from the
    // ascending 0, 2, 4.
    for (LParam row : {4, 0, 2}) {
      SendDlgItemMessage(dialog, kMultiple, LB_SETSEL, 1, row);
    }
    // -9 can't be a row number, so a slot still holding it was not written. With three rows
    // selected, the fourth slot must keep it.
    int items[8] = {-9, -9, -9, -9, -9, -9, -9, -9};
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETSELITEMS, 8, reinterpret_cast<LParam>(items)), 3);
    EXPECT_EQ((std::vector<int>(items, items + 4)), (std::vector<int>{0, 2, 4, -9}));
    int two[2] = {-9, -9};
    // With room for two of the three selected rows, the answer is the number written, 2, not the
    // number selected.
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETSELITEMS, 2, reinterpret_cast<LParam>(two)), 2);
    EXPECT_EQ((std::vector<int>(two, two + 2)), (std::vector<int>{0, 2}));
    EXPECT_EQ(SendDlgItemMessage(dialog, kSorted, LB_GETSELITEMS, 8, reinterpret_cast<LParam>(items)), LB_ERR);
  });
}

TEST_F(ListBoxTest, RowTextIsCutToTheBufferGiven) {
  Run([](WindowHandle dialog) {
    const char* row = "03  [02:30]  Überlänge";
    SendDlgItemMessage(dialog, kMultiple, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row));
    // The length is in bytes, as strlen counts them: "Ü" and "ä" take two each in UTF-8.
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETTEXTLEN, 0, 0), static_cast<LResult>(std::strlen(row)));
    char small[16];
    TextBuffer buffer{small, sizeof small};
    // The text before "Ü" is 13 bytes and "Ü" adds 2, which makes 15 and leaves the 16th byte for
    // the terminator.
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETTEXT, 0, reinterpret_cast<LParam>(&buffer)), 15);
    EXPECT_STREQ(small, "03  [02:30]  \xC3\x9C");
    // The same storage declared one byte smaller: 14 bytes remain for text, which would split "Ü",
    // so the cut falls back to 13.
    TextBuffer tiny{small, 15};
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETTEXT, 0, reinterpret_cast<LParam>(&tiny)), 13);
    EXPECT_STREQ(small, "03  [02:30]  ");  // "Ü" would not fit whole
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETTEXT, 0, 0), LB_ERR);
    // The list holds one row, so row 1 is past its end.
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETTEXT, 1, reinterpret_cast<LParam>(&buffer)), LB_ERR);
  });
}

TEST_F(ListBoxTest, ARowsWholeTextComesHoweverLong) {
  // 13 bytes of prefix, 3000 of "x" and 3 for the note make 3016, far beyond the small buffers
  // used elsewhere in these tests.
  const std::string longRow = "04  [03:10]  " + std::string(3000, 'x') + "♪";
  Run([&](WindowHandle dialog) {
    for (const char* row : {"01  [02:30]  Überlänge", "", longRow.c_str()}) {
      SendDlgItemMessage(dialog, kMultiple, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row));
    }
    EXPECT_EQ(ListBoxRowText(dialog, kMultiple, 0), "01  [02:30]  Überlänge");
    // An empty row reads the same as a missing one below, so the result alone does not tell a
    // caller whether the row exists.
    EXPECT_EQ(ListBoxRowText(dialog, kMultiple, 1), "");
    EXPECT_EQ(ListBoxRowText(dialog, kMultiple, 2), longRow);
    // Rows and lists that are not there.
    EXPECT_EQ(ListBoxRowText(dialog, kMultiple, 3), "");
    EXPECT_EQ(ListBoxRowText(dialog, kMultiple, -1), "");
    EXPECT_EQ(ListBoxRowText(dialog, 4321, 0), "");
  });
}

TEST_F(ListBoxTest, UserClicksToggleAMultipleListAndPostNotices) {
  std::string afterClicks;
  Run([&](WindowHandle dialog) {
    for (const char* row : {"a", "b", "c"}) {
      SendDlgItemMessage(dialog, kMultiple, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row));
      SendDlgItemMessage(dialog, kExtended, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row));
    }
    EXPECT_TRUE(ClickDlgListItem(dialog, kMultiple, 0));
    EXPECT_TRUE(ClickDlgListItem(dialog, kMultiple, 2));
    // The second click on row 0 clears it again, leaving just row 2 selected. The caret still
    // follows the click and stands on 0.
    EXPECT_TRUE(ClickDlgListItem(dialog, kMultiple, 0));
    // Taken before the double click, whose first press toggles row 1 as well.
    afterClicks = Selection(dialog, kMultiple);
    EXPECT_EQ(SendDlgItemMessage(dialog, kMultiple, LB_GETCARETINDEX, 0, 0), 0);
    EXPECT_TRUE(DoubleClickDlgListItem(dialog, kMultiple, 1));
    // Three rows end at index 2, so there is nothing to click, and no notice may come of it.
    EXPECT_FALSE(ClickDlgListItem(dialog, kMultiple, 3));
    EXPECT_TRUE(ClickDlgListItem(dialog, kExtended, 1));
    EXPECT_TRUE(ClickDlgListItem(dialog, kExtended, 2));
    // In an extended list a plain click replaces the selection, so row 1 is dropped when row 2 is
    // clicked.
    EXPECT_EQ(Selection(dialog, kExtended), "2");
  });
  EXPECT_EQ(afterClicks, "2");
  std::vector<unsigned> notices = NoticesOf(kMultiple);
  // Focus notices are removed so that the order of the remaining ones can be compared exactly:
  // three clicks give three LBN_SELCHANGE, and the double click gives a fourth followed by
  // LBN_DBLCLK.
  notices.erase(std::remove_if(notices.begin(), notices.end(),
                               [](unsigned n) { return n == LBN_SETFOCUS || n == LBN_KILLFOCUS; }),
                notices.end());
  EXPECT_EQ(notices, (std::vector<unsigned>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_TRUE(NoticesOf(kExtended).empty());  // no LBS_NOTIFY
}

TEST_F(ListBoxTest, ARealMouseClickAndDoubleClickReachTheProcedure) {
  Run([](WindowHandle dialog) {
    for (const char* row : {"01  [03:10]  ", "02  [04:00]  "}) {
      SendDlgItemMessage(dialog, kSorted, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row));
    }
    auto* list = qobject_cast<QListWidget*>(window_internal::FromHandle(GetDlgItem(dialog, kSorted))->Widget());
    // A failed ASSERT leaves just this lambda; the checks after Run still execute.
    ASSERT_NE(list, nullptr);
    // visualItemRect is in viewport coordinates, so the mouse events have to go to the viewport
    // and not to the list widget itself.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(SendDlgItemMessage(dialog, kSorted, LB_GETCURSEL, 0, 0), 1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
  });
  const std::vector<unsigned> notices = NoticesOf(kSorted);
  EXPECT_NE(std::find(notices.begin(), notices.end(), LBN_SELCHANGE), notices.end());
  EXPECT_NE(std::find(notices.begin(), notices.end(), LBN_DBLCLK), notices.end());
}

TEST_F(ListBoxTest, AFocusNoticePostedToAListGivesItTheFocusAndShowsItsCaret) {
  WindowHandle focusAfter = nullptr;
  WindowHandle list = nullptr;
  // The focus has to be read while the dialog is still open, so the handler stores it in locals
  // that are compared after Run.
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam wParam, LParam) -> std::intptr_t {
    if (message == WM_COMMAND && LowWord(wParam) == kThen) {
      focusAfter = GetFocus();
      list = GetDlgItem(dialog, kMultiple);
      return 1;
    }
    return 0;
  };
  Run([](WindowHandle dialog) {
    SendDlgItemMessage(dialog, kMultiple, LB_ADDSTRING, 0, reinterpret_cast<LParam>("a"));
    // The focus is put on another control first, so that only the posted notice can bring it to
    // the list.
    SetFocus(GetDlgItem(dialog, 1002));
    PostMessage(GetDlgItem(dialog, kMultiple), WM_SETFOCUS, reinterpret_cast<WParam>(GetDlgItem(dialog, 1002)), 0);
    // Posted after WM_SETFOCUS so that it is handled after it; in the other order the handler
    // would read the focus before the list had got it.
    PostMessage(dialog, WM_COMMAND, kThen, 0);
  });
  EXPECT_EQ(focusAfter, list);
}

}  // namespace
