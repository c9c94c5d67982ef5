// SPDX-License-Identifier: GPL-3.0-or-later
// Menus from the resources: items, check marks, enabling, and popups whose
// choice is posted to the owner or returned.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/window/menu.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"

namespace {

using dialog_test::MainWindowMessages;

constexpr unsigned kDeckMenu = 186;

// Each test gets its own window and a freshly loaded menu, so marks and grayed items do not carry
// over. tape1 is the popup at position 0; it belongs to menu and must not be destroyed by itself.
class MenuTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs, possibly with handles that
  // are null.
  void SetUp() override {
    main = dialog_test::MakeMainWindow();
    ASSERT_NE(main, nullptr);
    menu = LoadMenu(kDeckMenu);
    ASSERT_NE(menu, nullptr);
    tape1 = GetSubMenu(menu, 0);
    ASSERT_NE(tape1, nullptr);
  }
  void TearDown() override {
    DestroyMenu(menu);
    DestroyWindow(main);
  }
  // TrackPopupMenu posts its command, so the queue is pumped first; without that the choice would
  // not have reached the window yet. The whole wParam is kept, so a comparison with 110 also
  // demands a zero high word.
  std::vector<WParam> PostedCommands() {
    PumpMessages();
    std::vector<WParam> commands;
    for (const auto& m : MainWindowMessages()) {
      if (m.message == WM_COMMAND) {
        // A command from a menu has no control behind it, hence lParam 0.
        EXPECT_EQ(m.lParam, 0);
        commands.push_back(m.wParam);
      }
    }
    return commands;
  }
  WindowHandle main = nullptr;
  MenuHandle menu = nullptr;
  MenuHandle tape1 = nullptr;
};

// The flags decide whether item is a command id or a position. size counts the terminator, so 6
// yields the five characters "Show ". The buffer starts zeroed, which makes an item that isn't
// found read as ""; size must be at least 1.
std::string ItemText(MenuHandle menu, unsigned item, unsigned flags, int size = 64) {
  std::vector<char> text(static_cast<std::size_t>(size));
  GetMenuString(menu, item, text.data(), size, flags);
  return text.data();
}

TEST_F(MenuTest, LoadedMenuHoldsThePopupsOfItsTemplate) {
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION) & MF_POPUP, static_cast<unsigned>(MF_POPUP));
  // An item that opens a popup has no command id of its own.
  EXPECT_EQ(GetMenuItemID(menu, 0), kNoMenuItem);
  EXPECT_EQ(ItemText(menu, 1, MF_BYPOSITION), "TAPE2MENU");
  // Null comes back for a position past the two items, and below also for an item that is a plain
  // command.
  EXPECT_EQ(GetSubMenu(menu, 2), nullptr);
  EXPECT_EQ(GetSubMenu(tape1, 0), nullptr);

  std::vector<unsigned> ids;
  for (int i = 0; i < GetMenuItemCount(tape1); ++i) {
    ids.push_back(GetMenuItemID(tape1, i));
  }
  EXPECT_EQ(ids, (std::vector<unsigned>{103, 104, 108, 110, 119}));
  EXPECT_EQ(ItemText(tape1, 110, MF_BYCOMMAND), "Show &Information");
  EXPECT_EQ(ItemText(tape1, 110, MF_BYCOMMAND, 6), "Show ");
  // A null buffer asks for the length alone. The "&" counts: 5 for "Show ", 1 for "&" and 11 for
  // "Information" make 17.
  EXPECT_EQ(GetMenuString(tape1, 110, nullptr, 0, MF_BYCOMMAND), 17);
  EXPECT_EQ(GetMenuString(tape1, 999, nullptr, 0, MF_BYCOMMAND), 0);
}

TEST_F(MenuTest, CheckAndEnableAnswerThePreviousStateAndFindItemsInsidePopups) {
  // By command through the top menu: the item lives in a popup.
  EXPECT_EQ(CheckMenuItem(menu, 108, MF_BYCOMMAND | MF_CHECKED), static_cast<unsigned>(MF_UNCHECKED));
  // The answer is the state before the call, so MF_CHECKED here shows that the mark set through
  // the top menu is on this same item.
  EXPECT_EQ(CheckMenuItem(tape1, 108, MF_BYCOMMAND | MF_CHECKED), static_cast<unsigned>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(tape1, 108, MF_BYCOMMAND) & MF_CHECKED, static_cast<unsigned>(MF_CHECKED));
  // Position 2 in 103, 104, 108, 110, 119 is command 108.
  EXPECT_EQ(CheckMenuItem(tape1, 2, MF_BYPOSITION | MF_UNCHECKED), static_cast<unsigned>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(tape1, 108, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // kNoMenuItem tells an unknown item from an unchecked one.
  EXPECT_EQ(CheckMenuItem(tape1, 4242, MF_BYCOMMAND | MF_CHECKED), kNoMenuItem);

  EXPECT_EQ(EnableMenuItem(tape1, 104, MF_BYCOMMAND | MF_GRAYED), static_cast<unsigned>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(tape1, 104, MF_BYCOMMAND), static_cast<unsigned>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(tape1, 104, MF_BYCOMMAND | MF_ENABLED), static_cast<unsigned>(MF_GRAYED));
  // Items of the second popup are apart from the first one's.
  MenuHandle tape2 = GetSubMenu(menu, 1);
  EXPECT_EQ(GetMenuState(tape2, 109, MF_BYCOMMAND), 0u);
  // The search goes down from the menu it is given, not across to the neighbouring popup that
  // holds 108.
  EXPECT_EQ(GetMenuState(tape2, 108, MF_BYCOMMAND), kNoMenuItem);
}

TEST_F(MenuTest, TheDriversChoiceIsPostedToTheOwnerOrReturned) {
  RecordingUiDriver driver;
  CheckMenuItem(tape1, 108, MF_BYCOMMAND | MF_CHECKED);
  driver.ChooseMenuCommand(110);
  // Without TPM_RETURNCMD the answer is 1 and the command is posted. With it, as in the next call,
  // the command itself is returned and nothing is posted, so 110 is the one entry found below.
  EXPECT_EQ(TrackPopupMenu(tape1, TPM_LEFTALIGN | TPM_TOPALIGN, 120, 90, 0, main, nullptr), 1);
  driver.ChooseMenuCommand(104);
  EXPECT_EQ(TrackPopupMenu(tape1, TPM_RETURNCMD | TPM_RIGHTALIGN, 120, 90, 0, main, nullptr), 104);
  EXPECT_EQ(PostedCommands(), (std::vector<WParam>{110}));

  ASSERT_EQ(driver.popupMenus().size(), 2u);
  const RecordedPopupMenu& shown = driver.popupMenus()[0];
  EXPECT_EQ(shown.owner, main);
  EXPECT_EQ(shown.x, 120);
  EXPECT_EQ(shown.y, 90);
  ASSERT_EQ(shown.items.size(), 5u);
  EXPECT_EQ(shown.items[2].text, "&Auto repeat");
  EXPECT_EQ(shown.items[2].state & MF_CHECKED, static_cast<unsigned>(MF_CHECKED));
  EXPECT_EQ(shown.items[3].state & MF_CHECKED, 0u);
}

TEST_F(MenuTest, AChoiceTheMenuDoesNotOfferCountsAsNone) {
  RecordingUiDriver driver;
  EnableMenuItem(tape1, 119, MF_BYCOMMAND | MF_GRAYED);
  driver.ChooseMenuCommand(119);  // grayed
  EXPECT_EQ(TrackPopupMenu(tape1, TPM_RETURNCMD, 10, 10, 0, main, nullptr), 0);
  driver.ChooseMenuCommand(105);  // on the other popup
  // The answer is 1 although nothing was chosen: without TPM_RETURNCMD it does not tell whether a
  // choice was made. The empty queue does.
  EXPECT_EQ(TrackPopupMenu(tape1, 0, 10, 10, 0, main, nullptr), 1);
  EXPECT_TRUE(PostedCommands().empty());
  // A non-null address that was never created as a window, so the owner is refused.
  int notAWindow = 0;
  EXPECT_EQ(TrackPopupMenu(tape1, 0, 10, 10, 0, reinterpret_cast<WindowHandle>(&notAWindow), nullptr), 0);
}

TEST_F(MenuTest, MenusMadeInCodeAndDestroyedMenus) {
  MenuHandle popup = CreatePopupMenu();
  MenuHandle inner = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(inner, MF_STRING, 7, "Deep"));
  ASSERT_TRUE(AppendMenu(popup, MF_STRING | MF_CHECKED, 5, "&Five"));
  ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
  // With MF_POPUP the id argument carries the handle of the popup, which from then on belongs to
  // its parent. A second append of the same popup therefore fails.
  ASSERT_TRUE(AppendMenu(popup, MF_POPUP, reinterpret_cast<std::uintptr_t>(inner), "More"));
  EXPECT_FALSE(AppendMenu(popup, MF_POPUP, reinterpret_cast<std::uintptr_t>(inner), "Again"));
  EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), static_cast<unsigned>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(popup, 5, MF_BYCOMMAND), static_cast<unsigned>(MF_CHECKED));
  // Command 7 sits in inner and is found through popup; 0 means enabled and unchecked, not
  // missing.
  EXPECT_EQ(GetMenuState(popup, 7, MF_BYCOMMAND), 0u);

  EXPECT_FALSE(DestroyMenu(inner));  // it belongs to popup
  // Destroying the parent takes inner with it, so both handles are dead afterwards. Calls on a
  // dead handle answer their failure values: -1, kNoMenuItem or 0.
  EXPECT_TRUE(DestroyMenu(popup));
  EXPECT_FALSE(IsMenu(inner));
  EXPECT_FALSE(IsMenu(popup));
  EXPECT_EQ(GetMenuItemCount(popup), -1);
  EXPECT_EQ(CheckMenuItem(popup, 5, MF_CHECKED), kNoMenuItem);
  EXPECT_EQ(TrackPopupMenu(popup, 0, 0, 0, 0, main, nullptr), 0);
}

TEST_F(MenuTest, WithoutADriverARealPopupShowsMarksAtThePointAndPostsTheChoice) {
  // A driver would answer in place of the real popup, and the timer below would find nothing to
  // click.
  ASSERT_EQ(GetUiDriver(), nullptr);
  CheckMenuItem(tape1, 108, MF_BYCOMMAND | MF_CHECKED);
  EnableMenuItem(tape1, 104, MF_BYCOMMAND | MF_GRAYED);
  QRect geometry;
  bool autoRepeatChecked = false;
  bool closeEnabled = true;
  QStringList texts;
  QTimer chooser;
  chooser.setInterval(20);
  int tries = 0;
  // TrackPopupMenu does not return until the popup closes, so the choice has to come from a timer
  // that fires while it waits. The timer is started before that call.
  QObject::connect(&chooser, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (shown == nullptr) {
      // 200 tries of 20 ms give the popup about four seconds to appear before polling stops.
      if (++tries > 200) {
        chooser.stop();
      }
      return;
    }
    // Stopped before the key is sent, so that the handler can't run a second time while events are
    // processed.
    chooser.stop();
    geometry = shown->geometry();
    QAction* pick = nullptr;
    for (QAction* action : shown->actions()) {
      texts << action->text();
      // The action's data holds the command id, which finds an item whatever its text or position.
      if (action->data().toUInt() == 108) {
        autoRepeatChecked = action->isChecked();
      }
      if (action->data().toUInt() == 104) {
        closeEnabled = action->isEnabled();
      }
      if (action->data().toUInt() == 110) {
        pick = action;
      }
    }
    shown->setActiveAction(pick);
    QTest::keyClick(shown, Qt::Key_Return);
  });
  chooser.start();
  EXPECT_EQ(TrackPopupMenu(tape1, TPM_RIGHTALIGN | TPM_TOPALIGN, 400, 200, 0, main, nullptr), 1);
  // TPM_RIGHTALIGN puts the popup's right edge at x. QRect::right() is the last column inside, 399
  // here, so 1 is added to reach 400.
  EXPECT_EQ(geometry.right() + 1, 400);
  EXPECT_EQ(geometry.top(), 200);
  EXPECT_TRUE(autoRepeatChecked);
  EXPECT_FALSE(closeEnabled);
  EXPECT_EQ(texts, (QStringList{"&Open...", "&Close", "&Auto repeat", "Show &Information", "&Playlist..."}));
  EXPECT_EQ(PostedCommands(), (std::vector<WParam>{110}));
}

}  // namespace
