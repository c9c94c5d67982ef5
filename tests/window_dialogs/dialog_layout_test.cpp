// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog from a template: its size and its controls' places in dialog
// units, WM_INITDIALOG and the focus, the result of EndDialog.
#include <gtest/gtest.h>

#include <span>

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"
#include "tests/window_dialogs/test_templates.h"

namespace {

using dialog_test::kFormatDialog;
using dialog_test::Script;

// Opens a dialog template modally through DialogBoxParam and checks where it lands, which control
// has the focus, what its procedure hears first and which value comes back. DialogBoxParam blocks
// its caller, so a test queues a callback on the driver beforehand, and the callback looks at the
// live dialog and then calls EndDialog. Values needed after the dialog is gone are copied into
// locals that the callback captures by reference. The script behind ScriptedProcedure is global,
// so SetUp resets it to keep one test's handler and messages out of the next.
class DialogLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_test::ResetScript(); }
  RecordingUiDriver driver;
};

TEST_F(DialogLayoutTest, DialogFontIsTheMetricCompatibleSansWithPlausibleUnits) {
  const DialogBaseUnits units = GetDialogBaseUnits("MS Sans Serif", 8);
  // The original font gives 6 x 13; a metric-compatible face must be close.
  EXPECT_GE(units.averageWidth, 5);
  EXPECT_LE(units.averageWidth, 7);
  EXPECT_GE(units.height, 11);
  EXPECT_LE(units.height, 14);
  // Both face names have to resolve to the same metrics, since templates may use either.
  EXPECT_EQ(GetDialogBaseUnits("Helv", 8).averageWidth, units.averageWidth);

  std::string family;
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    // The font is read while the dialog is up, because activeModalWidget has nothing to return
    // once it has closed.
    family = QFontInfo(QApplication::activeModalWidget()->font()).family().toStdString();
    EndDialog(dialog, 0);
  });
  DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 0);
  EXPECT_EQ(family, "Liberation Sans");
}

TEST_F(DialogLayoutTest, ClientAreaAndEveryControlArePlacedInDialogUnits) {
  const DialogBaseUnits units = GetDialogBaseUnits("MS Sans Serif", 8);
  // A horizontal dialog unit is a quarter of the average character width and a vertical one an
  // eighth of the height. With 6 x 13 units, px(162, 6, 4) is 243 and px(137, 13, 8) is 222.625;
  // the fraction is kept, and the tolerance of 1.0 covers the rounding to whole pixels.
  const auto px = [](int du, int unit, int per) { return static_cast<double>(du) * unit / per; };
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    Rect client{};
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_NEAR(client.right, px(162, units.averageWidth, 4), 1.0);
    EXPECT_NEAR(client.bottom, px(137, units.height, 8), 1.0);
    Point origin{0, 0};
    // Window rectangles come in screen coordinates while the template counts from the client
    // corner, so that corner's screen position is subtracted below.
    ClientToScreen(dialog, &origin);
    for (const DialogItem& item : std::span(kFormatDialog.items, kFormatDialog.itemCount)) {
      // Items sharing kNoControlId cannot be looked up by id. A combo box's template height takes
      // in its dropped list, so it does not match the closed control.
      if (item.id == kNoControlId || item.kind == DialogItemKind::ComboBox) {
        continue;
      }
      SCOPED_TRACE(item.text);
      WindowHandle control = GetDlgItem(dialog, item.id);
      ASSERT_NE(control, nullptr);
      Rect r{};
      ASSERT_TRUE(GetWindowRect(control, &r));
      EXPECT_NEAR(r.left - origin.x, px(item.x, units.averageWidth, 4), 1.0);
      EXPECT_NEAR(r.top - origin.y, px(item.y, units.height, 8), 1.0);
      EXPECT_NEAR(r.right - r.left, px(item.width, units.averageWidth, 4), 1.0);
      EXPECT_NEAR(r.bottom - r.top, px(item.height, units.height, 8), 1.0);
      // MapDialogRect converts edges in place, not a width and height, so right and bottom are
      // sums here. Its result is relative to the client area, like the template.
      Rect mapped{item.x, item.y, item.x + item.width, item.y + item.height};
      ASSERT_TRUE(MapDialogRect(dialog, &mapped));
      EXPECT_NEAR(mapped.left, r.left - origin.x, 1.0);
      EXPECT_NEAR(mapped.bottom, r.bottom - origin.y, 1.0);
    }
    EndDialog(dialog, 0);
  });
  DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 0);
}

TEST_F(DialogLayoutTest, TitleTemplateIdAndCentringWithSetWindowPos) {
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    char title[32];
    GetWindowText(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Attribute");
    EXPECT_EQ(GetDialogTemplateId(dialog), 213u);
    Rect before{};
    GetWindowRect(dialog, &before);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (before.right - before.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (before.bottom - before.top)) / 2;
    // SWP_NOSIZE makes the two zeros after y count for nothing; the width check below would catch
    // a resize to zero.
    ASSERT_TRUE(SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    Rect after{};
    GetWindowRect(dialog, &after);
    EXPECT_EQ(after.left, x);
    EXPECT_EQ(after.top, y);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(SetWindowText(dialog, "Renamed"));
    EXPECT_EQ(QApplication::activeModalWidget()->windowTitle().toStdString(), "Renamed");
    EndDialog(dialog, 0);
  });
  DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 0);
}

TEST_F(DialogLayoutTest, InitDialogComesFirstWithTheFirstTabStopAndTheInitParam) {
  WindowHandle shownFocus = nullptr;
  WindowHandle firstTabStop = nullptr;
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    firstTabStop = GetDlgItem(dialog, 1009);
    // The focus is sampled before EndDialog, while the dialog still holds it.
    shownFocus = GetFocus();
    // By now the procedure has had WM_INITDIALOG and nothing else of ours.
    ASSERT_FALSE(Script().received.empty());
    EXPECT_EQ(Script().received.front().message, static_cast<unsigned>(WM_INITDIALOG));
    EndDialog(dialog, 0);
  });
  DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 1234);
  ASSERT_FALSE(Script().received.empty());
  const dialog_test::Received& init = Script().received.front();
  EXPECT_EQ(init.message, static_cast<unsigned>(WM_INITDIALOG));
  EXPECT_EQ(init.lParam, 1234);
  // The wParam of WM_INITDIALOG carries the control that is about to get the focus, here the first
  // tab stop.
  EXPECT_EQ(reinterpret_cast<WindowHandle>(init.wParam), firstTabStop);
  EXPECT_EQ(shownFocus, firstTabStop);
}

TEST_F(DialogLayoutTest, AProcedureThatSetsTheFocusItselfKeepsIt) {
  // The handler below returns 0, so ScriptedProcedure goes on to answer with this value. Zero
  // tells the dialog to leave the focus alone; the default of 1 would let it go to the first tab
  // stop.
  Script().initDialogResult = 0;
  Script().onMessage = [](WindowHandle dialog, unsigned message, WParam, LParam) -> std::intptr_t {
    if (message == WM_INITDIALOG) {
      SetFocus(GetDlgItem(dialog, 1013));
    }
    return 0;
  };
  WindowHandle focus = nullptr;
  WindowHandle edit = nullptr;
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    focus = GetFocus();
    edit = GetDlgItem(dialog, 1013);
    EndDialog(dialog, 0);
  });
  DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 0);
  EXPECT_EQ(focus, edit);
}

TEST_F(DialogLayoutTest, EndDialogGivesTheResultAndTheDialogIsGoneAfterwards) {
  WindowHandle seen = nullptr;
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    seen = dialog;
    // The dialog still exists after the first call, since the callback is running inside it, so
    // the second call is refused for having a result already and not for a stale handle.
    EXPECT_TRUE(EndDialog(dialog, 77));
    EXPECT_FALSE(EndDialog(dialog, 78));  // the first result stands
  });
  EXPECT_EQ(DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 0), 77);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_FALSE(EndDialog(seen, 1));
}

TEST_F(DialogLayoutTest, EndDialogDuringInitDialogNeverShowsTheDialog) {
  // No answer is queued on the driver, as the dialog ends before the driver would be told of it.
  // The empty dialogs() list below is the proof that it was not shown.
  Script().onMessage = [](WindowHandle dialog, unsigned message, WParam, LParam) -> std::intptr_t {
    if (message == WM_INITDIALOG) {
      EndDialog(dialog, 5);
    }
    return 0;
  };
  EXPECT_EQ(DialogBoxParam(&kFormatDialog, nullptr, dialog_test::ScriptedProcedure, 0), 5);
  EXPECT_TRUE(driver.dialogs().empty());
}

TEST_F(DialogLayoutTest, RefusesWhatCannotBeADialog) {
  // No template goes with this id. Each refusal gives -1, which differs from the results the other
  // tests pass to EndDialog.
  EXPECT_EQ(DialogBoxParam(0xFFFFu, nullptr, dialog_test::ScriptedProcedure, 0), -1);
  EXPECT_EQ(DialogBoxParam(&kFormatDialog, nullptr, nullptr, 0), -1);
  // The address of a local gives an owner handle that is not null and yet names no window; a null
  // owner is accepted.
  int notAWindow = 0;
  EXPECT_EQ(
      DialogBoxParam(&kFormatDialog, reinterpret_cast<WindowHandle>(&notAWindow), dialog_test::ScriptedProcedure, 0),
      -1);
  EXPECT_TRUE(driver.dialogs().empty());
}

}  // namespace
