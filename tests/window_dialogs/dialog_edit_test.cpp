// SPDX-License-Identifier: GPL-3.0-or-later
// Edit fields and item texts: UTF-8 in and out, cut to the caller's buffer,
// numbers, and the change notices.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::Script;

// The tests share one template, whose edit field is 1021. Text goes in through the program's calls
// or as typed input and is read back inside the actions; notices are checked afterwards from the
// script.
class DialogEditTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_test::ResetScript(); }
  void Run(std::function<void(WindowHandle)> actions) {
    dialog_test::RunScripted(driver, dialog_test::kInnerDialog, std::move(actions));
  }
  RecordingUiDriver driver;
};

TEST_F(DialogEditTest, TextIsCutToTheBufferWithoutSplittingACharacter) {
  // The size is the whole buffer in bytes, terminator included. The expected text is the longest
  // run of complete characters that fits beside the terminator.
  struct Case {
    const char* text;
    int size;
    const char* expected;
  };
  // "é" and "ü" are two bytes, "♪" three.
  static const Case kCases[] = {
      {"Track one", 64, "Track one"},
      {"Track one", 6, "Track"},
      {"Track one", 1, ""},
      {"café", 6, "café"},
      {"café", 5, "caf"},
      {"♪♪", 6, "♪"},
      {"♪♪", 7, "♪♪"},
      {"Müller", 3, "M"},
      {"", 8, ""},
  };
  // The lambda captures nothing and can still use kCases, because the table is static. As a plain
  // local it would have to be captured.
  Run([](WindowHandle dialog) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size));
      ASSERT_TRUE(SetDlgItemText(dialog, 1021, c.text));
      char buffer[80];
      // The filler makes a write past the given size visible. The buffer must stay larger than the
      // largest size in the table, 64, because the byte at that index is read below.
      std::memset(buffer, 'x', sizeof buffer);
      // "café" takes 5 bytes and fits in 6 with its terminator. In 5 only 4 bytes are left for
      // text, which would split the "é", so "caf" remains. In the same way "♪♪" in 6 keeps one
      // note and leaves two bytes unused.
      const int copied = GetDlgItemText(dialog, 1021, buffer, c.size);
      EXPECT_STREQ(buffer, c.expected);
      // The count returned is in bytes and leaves out the terminator: 5 for the whole "café".
      EXPECT_EQ(copied, static_cast<int>(std::strlen(c.expected)));
      EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the buffer
    }
  });
}

TEST_F(DialogEditTest, LineLengthCountsBytesSoABufferSizedByItHoldsTheText) {
  Run([](WindowHandle dialog) {
    SetDlgItemText(dialog, 1021, "Überschrift ♪");
    // The text has 13 characters but 16 bytes, as "Ü" takes two and "♪" three. The message must
    // answer 16.
    const LResult length = SendDlgItemMessage(dialog, 1021, EM_LINELENGTH, 0, 0);
    EXPECT_EQ(length, static_cast<LResult>(std::strlen("Überschrift ♪")));
    // One byte more for the terminator, 17 in all. Sized by characters it would be 14, too small
    // for the closing note.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    GetDlgItemText(dialog, 1021, buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_STREQ(buffer.c_str(), "Überschrift ♪");
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, 1021)), static_cast<int>(length));
  });
}

TEST_F(DialogEditTest, AnItemsWholeTextComesHoweverLong) {
  // 5005 bytes, with the multi-byte characters at the very end, where a cut at some fixed size
  // would lose them.
  const std::string longText = std::string(5000, 'a') + "é♪";
  Run([&](WindowHandle dialog) {
    // The empty text follows a filled one, so text left over from the previous round would be
    // noticed.
    for (const std::string& text : {std::string("Überschrift ♪"), std::string(), longText}) {
      ASSERT_TRUE(SetDlgItemText(dialog, 1021, text.c_str()));
      EXPECT_EQ(DlgItemText(dialog, 1021), text);
    }
    EXPECT_EQ(DlgItemText(dialog, 4321), "");  // no such control
  });
}

TEST_F(DialogEditTest, UserTypingAndTheProgramsTextBothPostEnChange) {
  Run([](WindowHandle dialog) {
    EXPECT_TRUE(TypeDlgItemText(dialog, 1021, "22.05"));
    SetDlgItemText(dialog, 1021, "44.1");
  });
  int changes = 0;
  for (const auto& command : Script().Commands()) {
    // The identifier is checked as well as the code, since the script also holds commands that
    // don't come from this field, such as the one closing the dialog.
    if (dialog_test::CommandId(command) == 1021u && dialog_test::NoticeCode(command) == EN_CHANGE) {
      ++changes;
    }
  }
  EXPECT_EQ(changes, 2);
}

TEST_F(DialogEditTest, FocusMovesPostSetAndKillFocusNotices) {
  Run([](WindowHandle dialog) {
    SetFocus(GetDlgItem(dialog, 1021));
    SetFocus(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  });
  std::vector<unsigned> notices;
  // Keeps the field's own notices only; those of the OK button and the closing command would upset
  // the first and last entries checked below.
  for (const auto& command : Script().Commands()) {
    if (dialog_test::CommandId(command) == 1021u) {
      notices.push_back(dialog_test::NoticeCode(command));
    }
  }
  // The first tab stop (the edit) had the focus when the dialog came up.
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices.front(), static_cast<unsigned>(EN_SETFOCUS));
  EXPECT_EQ(notices.back(), static_cast<unsigned>(EN_KILLFOCUS));
}

TEST_F(DialogEditTest, LimitTextSelectionAndNumbers) {
  Run([](WindowHandle dialog) {
    // The limit holds for text set by the program too, not just for typing: "1234567" is cut to
    // "12345".
    SendDlgItemMessage(dialog, 1021, EM_LIMITTEXT, 5, 0);
    SetDlgItemText(dialog, 1021, "1234567");
    char text[16];
    GetDlgItemText(dialog, 1021, text, sizeof text);
    EXPECT_STREQ(text, "12345");

    // The end is exclusive, so 1 to 3 selects the two characters "23".
    SendDlgItemMessage(dialog, 1021, EM_SETSEL, 1, 3);
    int start = -1;
    int end = -1;
    // Both parameters carry addresses of ints to fill. They start at -1, so a message that wrote
    // nothing would fail the checks.
    SendDlgItemMessage(dialog, 1021, EM_GETSEL, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // A limit of 0 lifts the earlier one. Under a limit of 5 the ten digits of "4294967295" would
    // be cut and the table below would test other numbers.
    SendDlgItemMessage(dialog, 1021, EM_LIMITTEXT, 0, 0);

    struct Number {
      const char* text;
      bool isSigned;
      bool translated;
      int value;
    };
    // Blanks around a number are accepted, trailing letters are not. Unsigned, 4294967295 is the
    // largest 32-bit value and comes back through the int result as -1; one more overflows and
    // fails. Signed, the range ends at 2147483647, so 2147483648 fails as well. Failure always
    // gives 0.
    static const Number kNumbers[] = {
        {"1011", false, true, 1011},     {"  42 ", false, true, 42},      {"-7", true, true, -7},
        {"-7", false, false, 0},         {"12ab", false, false, 0},       {"", false, false, 0},
        {"4294967295", false, true, -1}, {"4294967296", false, false, 0}, {"-2147483648", true, true, INT32_MIN},
        {"2147483648", true, false, 0},
    };
    for (const Number& n : kNumbers) {
      SCOPED_TRACE(n.text);
      SetDlgItemText(dialog, 1021, n.text);
      // Starts as the opposite of what is expected, so a call that never sets the flag fails the
      // check.
      bool translated = !n.translated;
      EXPECT_EQ(GetDlgItemInt(dialog, 1021, &translated, n.isSigned), n.value);
      EXPECT_EQ(translated, n.translated);
    }
    SetDlgItemInt(dialog, 1021, -15, true);
    GetDlgItemText(dialog, 1021, text, sizeof text);
    EXPECT_STREQ(text, "-15");
    SetDlgItemInt(dialog, 1021, 1010, false);
    GetDlgItemText(dialog, 1021, text, sizeof text);
    EXPECT_STREQ(text, "1010");
  });
}

TEST_F(DialogEditTest, ATemplateTextIsThereAtInitDialogWithoutAChangeNotice) {
  static const DialogItem kItems[] = {
      {DialogItemKind::Edit, 1050, "Party mix", 14, 21, 143, 14, DS_TABSTOP},
      {DialogItemKind::DefPushButton, 1, "OK", 31, 70, 50, 14, DS_TABSTOP},
  };
  // The last value matches the number of entries in kItems and has to change with them.
  static const DialogTemplate kName = {9270, "Playlist Name", "MS Sans Serif", 8, 0, 0, 204, 95, true, kItems, 2};
  std::string atInit;
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam, LParam) -> std::intptr_t {
    if (message == WM_INITDIALOG) {
      char text[32];
      GetDlgItemText(dialog, 1050, text, sizeof text);
      atInit = text;
    }
    return 0;
  };
  // The answer must be queued before DialogBoxParam, which doesn't return until the dialog has
  // ended. Run isn't used because it is tied to another template.
  driver.AnswerNextDialog([](WindowHandle dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
  DialogBoxParam(&kName, nullptr, dialog_test::ScriptedProcedure, 0);
  EXPECT_EQ(atInit, "Party mix");
  for (const auto& command : Script().Commands()) {
    EXPECT_NE(dialog_test::NoticeCode(command), static_cast<unsigned>(EN_CHANGE));
  }
}

}  // namespace
