// SPDX-License-Identifier: GPL-3.0-or-later
// The nested loop of a dialog: dialogs opened from dialogs, timers and posted
// messages of the program going on, WM_QUIT, the close box, the driver's
// time limit, and a real dialog answered through Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::MainWindowMessages;
using dialog_test::Script;

// Exercises the message loop that runs inside DialogBoxParam while its caller is blocked. A test
// installs a handler in the global script, queues what the driver does once the dialog is up, and
// then makes the blocking call; clicks and posted messages travel through the loop to the handler,
// which ends the dialog. What happened is read afterwards from the script, innerTexts and
// MainWindowMessages, globals that are emptied before reuse. The driver is local to each test and
// not part of the fixture, because one test needs its own kind and another needs none.
constexpr unsigned kOpenInner = 1002;

std::vector<std::string> innerTexts;

// Takes its initial text through lParam and hands the edited text back through innerTexts. The
// result 10 is neither IDOK nor IDCANCEL, so a test can tell that this procedure ended the dialog.
std::intptr_t InnerProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    SetDlgItemText(dialog, 1021, reinterpret_cast<const char*>(lParam));
    return 1;
  }
  if (message == WM_COMMAND && LowWord(wParam) == IDOK) {
    char text[64];
    // The text is fetched before EndDialog, while the edit control is sure to exist.
    GetDlgItemText(dialog, 1021, text, sizeof text);
    innerTexts.push_back(text);
    EndDialog(dialog, 10);
    return 1;
  }
  return 0;
}

class DialogLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_test::ResetScript();
    innerTexts.clear();
  }
  void TearDown() override {
    // Only some tests make a main window; for the others the handle stays null.
    if (main != nullptr) {
      DestroyWindow(main);
    }
  }
  WindowHandle main = nullptr;
};

TEST_F(DialogLoopTest, ADialogOpenedFromADialogProcedureRunsAndReturnsToIt) {
  RecordingUiDriver driver;
  std::intptr_t innerResult = 0;
  std::string outerText;
  // The handler refers to locals of this test yet stays in the global script after it returns.
  // ResetScript in the next SetUp drops it before another scripted dialog runs.
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam wParam, LParam) -> std::intptr_t {
    if (message == WM_COMMAND && LowWord(wParam) == kOpenInner) {
      // This call blocks inside the outer dialog's WM_COMMAND, so the inner loop runs on top of
      // the outer one and the lines after it wait for the inner EndDialog.
      innerResult =
          DialogBoxParam(&dialog_test::kInnerDialog, dialog, InnerProcedure, reinterpret_cast<LParam>("Intro"));
      // Back in the outer dialog, which still works.
      SetDlgItemText(dialog, 1019, "after inner");
      char text[32];
      GetDlgItemText(dialog, 1019, text, sizeof text);
      outerText = text;
      EndDialog(dialog, 1);
      return 1;
    }
    return 0;
  };
  // Answers are used up in the order the dialogs appear. Both are queued now because the second
  // dialog opens while the first callback's click is still being handled.
  driver.AnswerNextDialog([](WindowHandle outer) { ClickDlgButton(outer, kOpenInner); });
  driver.AnswerNextDialog([](WindowHandle inner) {
    char initial[32];
    GetDlgItemText(inner, 1021, initial, sizeof initial);
    EXPECT_STREQ(initial, "Intro");
    TypeDlgItemText(inner, 1021, "Slow movement");
    ClickDlgButton(inner, IDOK);
  });
  EXPECT_EQ(DialogBoxParam(&dialog_test::kListDialog, nullptr, dialog_test::ScriptedProcedure, 0), 1);
  EXPECT_EQ(innerResult, 10);
  EXPECT_EQ(innerTexts, (std::vector<std::string>{"Slow movement"}));
  EXPECT_EQ(outerText, "after inner");
  ASSERT_EQ(driver.dialogs().size(), 2u);
  EXPECT_EQ(driver.dialogs()[0].title, "Edit Program List");
  EXPECT_EQ(driver.dialogs()[1].title, "Edit Track Description");
}

TEST_F(DialogLoopTest, TimersAndPostedMessagesOfTheMainWindowGoOnUnderADialog) {
  RecordingUiDriver driver;
  main = dialog_test::MakeMainWindow();
  ASSERT_NE(main, nullptr);
  // Two timers run side by side: this one ticks on the main window every 20 ms, and the dialog's
  // own, set in the callback, only counts those ticks and ends the dialog once there are three.
  ASSERT_NE(SetTimer(main, 100, 20, nullptr), 0u);
  int ticksWhenEnded = 0;
  // The dialog's own timer looks at what the main window has had so far.
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam, LParam) -> std::intptr_t {
    if (message == WM_TIMER) {
      int ticks = 0;
      for (const auto& m : MainWindowMessages()) {
        ticks += m.message == WM_TIMER ? 1 : 0;
      }
      if (ticks >= 3) {
        ticksWhenEnded = ticks;
        EndDialog(dialog, 3);
      }
      return 1;
    }
    return 0;
  };
  driver.AnswerNextDialog([this](WindowHandle dialog) {
    PostMessage(main, WM_COMMAND, 7003, 0);
    SetTimer(dialog, 7, 25, nullptr);
  });
  EXPECT_EQ(DialogBoxParam(&dialog_test::kInnerDialog, main, dialog_test::ScriptedProcedure, 0), 3);
  KillTimer(main, 100);
  EXPECT_GE(ticksWhenEnded, 3);
  ASSERT_FALSE(MainWindowMessages().empty());
  // MainProcedure records nothing but WM_COMMAND and WM_TIMER, so this entry being command 7003
  // means that the posted message arrived ahead of the first tick.
  EXPECT_EQ(MainWindowMessages().front().message, static_cast<unsigned>(WM_COMMAND));
  EXPECT_EQ(MainWindowMessages().front().wParam, 7003u);
}

TEST_F(DialogLoopTest, QuitEndsTheDialogAndIsPostedAgainForTheOuterLoop) {
  RecordingUiDriver driver;
  // Nothing calls EndDialog here; the quit message alone has to end the loop, with 0 as the
  // result.
  driver.AnswerNextDialog([](WindowHandle) { PostQuitMessage(9); });
  EXPECT_EQ(DialogBoxParam(&dialog_test::kInnerDialog, nullptr, dialog_test::ScriptedProcedure, 0), 0);
  Message message;
  // The dialog's loop took WM_QUIT out of the queue to end itself. Unless it is posted again with
  // its exit code, the program's outer loop would run on.
  ASSERT_TRUE(PeekMessage(&message, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<unsigned>(WM_QUIT));
  EXPECT_EQ(message.wParam, 9u);
}

TEST_F(DialogLoopTest, TheCloseBoxAsksTheProcedureAndDoesNothingByItself) {
  RecordingUiDriver driver;
  bool stillOpenAfterClose = false;
  Script().onMessage = [&](WindowHandle dialog, unsigned message, WParam wParam, LParam) -> std::intptr_t {
    if (message == WM_COMMAND && LowWord(wParam) == 4445) {
      stillOpenAfterClose = IsWindow(dialog) && IsWindowVisible(dialog);
      EndDialog(dialog, 8);
      return 1;
    }
    return 0;
  };
  driver.AnswerNextDialog([](WindowHandle dialog) {
    CloseDlg(dialog);
    // Posted behind the close, so the handler sees 4445 only after WM_CLOSE has been dealt with.
    // Had the close ended the dialog, the result would not be 8.
    PostMessage(dialog, WM_COMMAND, 4445, 0);
  });
  EXPECT_EQ(DialogBoxParam(&dialog_test::kInnerDialog, nullptr, dialog_test::ScriptedProcedure, 0), 8);
  EXPECT_TRUE(stillOpenAfterClose);
  bool sawClose = false;
  for (const auto& r : Script().received) {
    sawClose = sawClose || r.message == WM_CLOSE;
  }
  EXPECT_TRUE(sawClose);
}

// A driver that forgets to answer: the dialog is cancelled at the time limit.
class ForgetfulDriver : public UiDriver {
 public:
  int OnMessageBox(WindowHandle, const char*, const char*, unsigned) override { return IDOK; }
  unsigned OnPopupMenu(MenuHandle, int, int, WindowHandle) override { return 0; }
  bool OnFileDialog(bool, OpenFileName*) override { return false; }
  // Leaving this empty keeps the dialog open until the limit below runs out.
  void OnDialogShown(WindowHandle) override {}
  int DialogTimeoutMs() const override { return 100; }
  void OnDialogTimeout(WindowHandle dialog) override { timedOut = dialog; }
  WindowHandle timedOut = nullptr;
};

TEST_F(DialogLoopTest, ADialogTheDriverLeavesOpenIsCancelledAtTheTimeLimit) {
  ForgetfulDriver driver;
  // The driver is a local object, so the previous one is put back before it goes out of scope.
  UiDriver* previous = SetUiDriver(&driver);
  const std::uint32_t start = GetTickCount();
  Script().onMessage = [](WindowHandle, unsigned message, WParam, LParam) -> std::intptr_t {
    // Only EndDialog ends this one: the IDCANCEL of the time limit is not a command.
    return message == WM_COMMAND ? 1 : 0;
  };
  EXPECT_EQ(DialogBoxParam(&dialog_test::kInnerDialog, nullptr, dialog_test::ScriptedProcedure, 0), IDCANCEL);
  SetUiDriver(previous);
  EXPECT_NE(driver.timedOut, nullptr);
  // The bound is loose beside the limit of 100 ms; it shows that the wait ended without failing on
  // a slow machine.
  EXPECT_LT(GetTickCount() - start, 5000u);
}

TEST_F(DialogLoopTest, WithoutADriverTheRealDialogAnswersAQtClick) {
  ASSERT_EQ(GetUiDriver(), nullptr);
  // Making the window first also brings up the QApplication, which the Qt timer below needs in
  // order to fire.
  main = dialog_test::MakeMainWindow();
  SetTimer(main, 101, 10, nullptr);
  QTimer clicker;
  clicker.setInterval(20);
  int tries = 0;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    // At 20 ms a try, 250 tries give about five seconds.
    if (++tries > 250) {
      clicker.stop();  // the test fails on the result instead of hanging
      return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    int ticks = 0;
    for (const auto& m : MainWindowMessages()) {
      ticks += m.message == WM_TIMER ? 1 : 0;
    }
    // Holding the click back until two ticks have arrived shows that the main window's timer runs
    // under the real dialog too.
    if (dialog == nullptr || ticks < 2) {
      return;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == "OK") {
        // Stopped before the click, because the click ends the dialog and another timeout must not
        // press the button again.
        clicker.stop();
        button->click();
      }
    }
  });
  clicker.start();
  EXPECT_EQ(DialogBoxParam(&dialog_test::kInnerDialog, main, dialog_test::ScriptedProcedure, 0), IDOK);
  KillTimer(main, 101);
  int ticks = 0;
  for (const auto& m : MainWindowMessages()) {
    ticks += m.message == WM_TIMER ? 1 : 0;
  }
  EXPECT_GE(ticks, 2);
}

}  // namespace
