// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: answered by the driver, and real ones answered through Qt
// while the program's timers go on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::MainWindowMessages;

// Counts the timer messages that reached the main window, which shows whether messages are still
// delivered while a box is open.
int TimerTicks() {
  int ticks = 0;
  for (const auto& m : MainWindowMessages()) {
    ticks += m.message == WM_TIMER ? 1 : 0;
  }
  return ticks;
}

TEST(MessageBoxDriverTest, TheDriverSeesTheBoxAsShownAndAnswersIt) {
  WindowHandle main = dialog_test::MakeMainWindow();
  RecordingUiDriver driver;
  // One scripted answer serves the first box; the two after it fall back to their default button,
  // OK.
  driver.AnswerMessageBox(IDNO);
  EXPECT_EQ(
      MessageBox(main, "UNTITLED.WAV was modified. Do you want to save it?", "Verify", MB_YESNO | MB_ICONQUESTION),
      IDNO);
  EXPECT_EQ(MessageBox(main, "Invalid Sampling Rate!", "ERROR", MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(MessageBox(main, "Playlist can not hold more than 50 files!", nullptr, MB_ICONERROR), IDOK);
  ASSERT_EQ(driver.messageBoxes().size(), 3u);
  EXPECT_EQ(driver.messageBoxes()[0].owner, main);
  EXPECT_EQ(driver.messageBoxes()[0].caption, "Verify");
  EXPECT_EQ(driver.messageBoxes()[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(driver.messageBoxes()[1].text, "Invalid Sampling Rate!");
  EXPECT_EQ(driver.messageBoxes()[2].caption, "Error");  // the default caption
  DestroyWindow(main);
}

TEST(MessageBoxDriverTest, UnscriptedBoxesGetTheirDefaultButton) {
  struct Case {
    unsigned flags;
    int answer;
  };
  // MB_DEFBUTTON2 and MB_DEFBUTTON3 count the buttons in order, so the third of Yes, No, Cancel
  // gives IDCANCEL. A number beyond the buttons, as with MB_OK | MB_DEFBUTTON3, falls back to OK.
  static const Case kCases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OK | MB_DEFBUTTON3, IDOK},
  };
  RecordingUiDriver driver;
  for (const Case& c : kCases) {
    EXPECT_EQ(MessageBox(nullptr, "?", "Q", c.flags), c.answer) << c.flags;
  }
}

// MessageBox does not return until the box is answered, so each test sets up its answer with
// WhenShown before the call. The watcher then acts on the box from inside its event loop.
class RealMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a driver set, the box would be answered without being shown.
    ASSERT_EQ(GetUiDriver(), nullptr);
    main = dialog_test::MakeMainWindow();
    SetTimer(main, 100, 10, nullptr);
    watcher.setInterval(20);
  }
  void TearDown() override {
    KillTimer(main, 100);
    DestroyWindow(main);
  }
  // Runs step on the open box (repeatedly, until it returns true).
  void WhenShown(std::function<bool(QMessageBox*)> step) {
    // The step is captured by value because the timer fires after WhenShown has returned. Each
    // call adds another connection, so a test that calls it again must disconnect the watcher
    // first.
    QObject::connect(&watcher, &QTimer::timeout, [this, step] {
      // 250 ticks of 20 ms allow about five seconds, counting also the ticks on which the step
      // returned false.
      if (++tries > 250) {
        watcher.stop();
        return;
      }
      // Another modal widget, such as a dialog below the box, fails the cast, and the watcher just
      // tries again on its next tick.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr && step(box)) {
        watcher.stop();
      }
    });
    watcher.start();
  }
  // The text must match exactly, "&" included. Callers click the result without a check, so it has
  // to name a button the box has.
  static QAbstractButton* Button(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == text) {
        return button;
      }
    }
    return nullptr;
  }
  WindowHandle main = nullptr;
  QTimer watcher;
  int tries = 0;
  dialog_test::ModalGuard guard;
};

TEST_F(RealMessageBoxTest, ShowsTheTextAsWrittenAndTimersGoOnUntilAnswered) {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  int ticksWhileOpen = 0;
  WhenShown([&](QMessageBox* box) {
    // Returning false keeps the box open for another tick until three timer messages have arrived.
    if (TimerTicks() < 3) {
      return false;
    }
    ticksWhileOpen = TimerTicks();
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    for (QAbstractButton* button : box->buttons()) {
      buttons << button->text();
    }
    Button(box, "&No")->click();
    return true;
  });
  EXPECT_EQ(MessageBox(main, "A <b>&</b> B.WAV was modified.\nSave it?", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_GE(ticksWhileOpen, 3);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "A <b>&</b> B.WAV was modified.\nSave it?");
  EXPECT_EQ(icon, QMessageBox::Question);
  // Sorted so that the order in which Qt lists the buttons does not matter.
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"&No", "&Yes"}));
}

TEST_F(RealMessageBoxTest, EscapeCancelsWhereThereIsCancel) {
  WhenShown([](QMessageBox* box) {
    QTest::keyClick(box, Qt::Key_Escape);
    return true;
  });
  EXPECT_EQ(MessageBox(main, "The current playlist will be deleted!", "Delete Playlist", MB_OKCANCEL), IDCANCEL);
}

TEST_F(RealMessageBoxTest, AYesNoBoxIgnoresEscapeAndCanOnlyBeAnsweredByItsButtons) {
  bool openAfterEscape = false;
  int step = 0;
  WhenShown([&](QMessageBox* box) {
    // The first tick sends Escape and leaves the watcher running. Had that closed the box, there
    // would be no second call and openAfterEscape would stay false.
    if (step++ == 0) {
      QTest::keyClick(box, Qt::Key_Escape);
      return false;
    }
    openAfterEscape = box->isVisible();
    Button(box, "&Yes")->click();
    return true;
  });
  EXPECT_EQ(MessageBox(main, "Overwrite?", "Information", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_TRUE(openAfterEscape);
}

// A box that opens over a dialog, owned by the main window as the program's
// boxes are, takes the keyboard at once: it stands on the dialog (a window
// manager gives the keyboard to a new window only over the one that has it),
// and Return, sent where the keyboard goes, answers it with its default button.
int boxAnswer = 0;
// These are globals because the dialog procedure is a plain function and can't capture the test's
// locals.
QWindow* keyboardBeforeTheBox = nullptr;
WindowHandle boxOwner = nullptr;
unsigned boxFlags = 0;

std::intptr_t OpensABoxOnOk(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  if (message == WM_INITDIALOG) {
    // Posted, not handled at once, so the box opens after WM_INITDIALOG has returned.
    PostMessage(dialog, WM_COMMAND, IDOK, 0);
    return 1;
  }
  if (message == WM_COMMAND && LowWord(wParam) == IDOK) {
    // Read before the box opens, since the box then takes the keyboard itself.
    keyboardBeforeTheBox = QGuiApplication::focusWindow();
    boxAnswer = MessageBox(boxOwner, "The formats differ.", "Error", boxFlags);
    EndDialog(dialog, 1);
    return 1;
  }
  return 0;
}

TEST_F(RealMessageBoxTest, ABoxOverADialogTakesTheKeyboard) {
  struct Case {
    unsigned flags;
    int answer;
  };
  // In the second case the default is the second button, so IDNO shows that Return followed the
  // flag and did not just take the first button.
  for (const Case& c : {Case{MB_ICONERROR, IDOK}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO}}) {
    boxOwner = main;
    boxFlags = c.flags;
    boxAnswer = 0;
    bool keyboardOnTheBox = false;
    QWindow* standsOn = nullptr;
    int step = 0;
    // The count belongs to the fixture and would otherwise run on from the round before,
    // shortening this round's wait.
    tries = 0;
    WhenShown([&](QMessageBox* box) {
      if (step++ == 0) {
        standsOn = box->windowHandle()->transientParent();
        QWindow* keyboard = QGuiApplication::focusWindow();
        keyboardOnTheBox = keyboard == box->windowHandle();
        // Sent to the window that has the keyboard, not to the box, so a box that failed to take
        // it would not be answered by this key.
        if (keyboard != nullptr) QTest::keyClick(keyboard, Qt::Key_Return);
        return false;
      }
      // Still open: answered some other way, so the test ends.
      box->buttons().front()->click();
      return true;
    });
    EXPECT_EQ(DialogBoxParam(&dialog_test::kChoiceDialog, main, OpensABoxOnOk, 0), 1);
    // The connected lambda refers to locals of this round. Left connected, it would run again in
    // the next one, after they are gone.
    watcher.disconnect();
    watcher.stop();
    ASSERT_NE(keyboardBeforeTheBox, nullptr);
    EXPECT_EQ(standsOn, keyboardBeforeTheBox) << "the box stands on the window that had the keyboard";
    EXPECT_TRUE(keyboardOnTheBox) << c.flags;
    EXPECT_EQ(boxAnswer, c.answer) << c.flags;
  }
}

}  // namespace
