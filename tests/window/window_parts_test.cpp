// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a framebuffer window: the focus that Tab, Shift+Tab and
// Escape move through them, Space and Enter pressing a button part the way
// the mouse does and clicking it on release, the arrows stepping a level, a
// screen reader's requests arriving through the queue (and refused under a
// modal window), and Qt's accessible objects made from the parts.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/window/gdi.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/internal/window_parts_state.h"
#include "platform/window/window.h"
#include "platform/window/window_parts.h"

namespace {

// Drives a window whose parts come from the callbacks in kSource and checks what the callbacks and
// the window procedure were told. Keys and requests are posted and then run by Settle. A press on
// the part that has a child button comes back to Procedure as WM_DRAWITEM and WM_COMMAND, one on a
// painted part through Activate, a new value through SetValue. List builds the parts from level,
// withArea and levelActs, while the vectors log the results. The callbacks are free functions with
// no test object, so this state is global and SetUp resets it.
constexpr const char* kClass = "PartsTest";
constexpr unsigned kKey = 10;       // an owner-drawn button
constexpr unsigned kArea = 11;      // painted, no window
constexpr unsigned kDisplay = 12;   // read only
constexpr unsigned kLevel = 13;     // a value 0..16
constexpr unsigned kDisabled = 14;  // takes no focus

struct Drawn {
  unsigned action;
  unsigned state;
};

std::vector<Drawn> drawn;
std::vector<unsigned> commands;
std::vector<unsigned> activated;
std::vector<std::pair<unsigned, int>> valuesSet;
int level = 3;
bool withArea = true;
bool levelActs = false;

// Stands in as the parent of the owner-drawn button: it logs the action and state of a draw
// request without painting anything, and takes the button's id from the low word of WM_COMMAND.
LResult Procedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DrawItem*>(lParam);
    drawn.push_back({item->itemAction, item->itemState});
    return 1;
  }
  if (message == WM_COMMAND) {
    commands.push_back(LowWord(wParam));
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

WindowPart Part(unsigned id, PartRole role, const char* name, Rect rect) {
  WindowPart part;
  part.id = id;
  part.role = role;
  part.name = name;
  part.rect = rect;
  return part;
}

// The order here matters: Tab visits the parts in it and the accessible children are numbered by
// it. The globals are read at each call, so a test changes the parts by setting them and then
// having the window repaint.
void List(std::vector<WindowPart>* parts) {
  parts->push_back(Part(kKey, PartRole::PushButton, "key", {10, 10, 30, 20}));
  if (withArea) {
    parts->push_back(Part(kArea, PartRole::PushButton, "area", {40, 10, 60, 20}));
  }
  WindowPart display = Part(kDisplay, PartRole::Text, "display", {10, 30, 60, 40});
  display.actionable = false;
  parts->push_back(display);
  WindowPart value = Part(kLevel, PartRole::Level, "level", {70, 10, 80, 40});
  value.value = level;
  value.maximum = 16;
  value.actionable = levelActs;
  parts->push_back(value);
  WindowPart off = Part(kDisabled, PartRole::PushButton, "off", {90, 10, 100, 20});
  off.states = kPartDisabled;
  parts->push_back(off);
}
std::string Reading(unsigned) { return "reading"; }
void Activate(unsigned id) { activated.push_back(id); }
// Writing the value back to level makes the next List report it, so that a second arrow key steps
// on from the first.
void SetValue(unsigned id, int value) {
  valuesSet.emplace_back(id, value);
  level = value;
}
const WindowPartsSource kSource = {List, Reading, Activate, SetValue};

class WindowParts : public ::testing::Test {
 protected:
  void SetUp() override {
    drawn.clear();
    commands.clear();
    activated.clear();
    valuesSet.clear();
    level = 3;
    withArea = true;
    levelActs = false;
    WindowClass c;
    c.procedure = Procedure;
    c.className = kClass;
    ASSERT_NE(RegisterClass(c), 0u);
    window_ = CreateWindowEx(0, kClass, "parts", WS_POPUP | WS_VISIBLE, 0, 0, 120, 50, nullptr, 0, nullptr);
    ASSERT_NE(window_, nullptr);
    // The button covers 10,10 to 30,20, the same rectangle List gives for kKey, and carries the
    // same id; part and child window describe one control.
    key_ =
        CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 20, 10, window_, kKey, nullptr);
    ASSERT_NE(key_, nullptr);
    SetWindowParts(window_, &kSource);
    // Runs the first paints, in which the button may ask to be drawn. Clearing the log afterwards
    // lets the tests count draws from zero.
    Settle();
    drawn.clear();
  }
  void TearDown() override {
    // The window goes and the queue is emptied before the class is unregistered, since a class
    // with a living window cannot be.
    DestroyWindow(window_);
    Settle();
    EXPECT_TRUE(UnregisterClass(kClass));
  }

  static void Settle() {
    Message m;
    for (int guard = 0; guard < 1000 && PeekMessage(&m, PM_REMOVE); ++guard) {
      if (m.message != WM_QUIT) {
        DispatchMessage(&m);
      }
    }
  }
  // The message has been handled by the time this returns. The release is a separate call, so a
  // test can look at the state while the key is down.
  void Key(unsigned key, LParam bits = 0) {
    PostMessage(window_, WM_KEYDOWN, key, bits);
    Settle();
  }
  void KeyUp(unsigned key) {
    PostMessage(window_, WM_KEYUP, key, 0);
    Settle();
  }

  WindowHandle window_ = nullptr;
  WindowHandle key_ = nullptr;
};

TEST_F(WindowParts, TabAndShiftTabGoRoundThePartsThatAct) {
  struct Step {
    unsigned key;
    LParam bits;
    unsigned focus;
  };
  // The display and the level act on no press, the disabled key on nothing:
  // Tab skips them; Shift+Tab from no focus starts at the end.
  static const Step kSteps[] = {
      {VK_TAB, 0, kKey},
      {VK_TAB, 0, kArea},
      {VK_TAB, 0, kKey},
      {VK_TAB, kKeyShiftDown, kArea},
      {VK_ESCAPE, 0, 0},
      {VK_TAB, kKeyShiftDown, kArea},
      {VK_TAB, kKeyShiftDown, kKey},
      {VK_ESCAPE, 0, 0},
  };
  EXPECT_EQ(FocusedPart(window_), 0u) << "a focus before the first Tab";
  // The steps run on one window and each starts from the focus the one before left, so their order
  // is part of the test. The third Tab, for example, wraps from the area back to the key.
  for (const Step& step : kSteps) {
    Key(step.key, step.bits);
    EXPECT_EQ(FocusedPart(window_), step.focus) << "after key " << step.key;
  }
}

TEST_F(WindowParts, SpacePressesTheKeyAsTheMouseDoesAndClicksOnRelease) {
  Key(VK_TAB);
  Key(VK_SPACE);
  // The keyboard's own repeat adds nothing: the key stays down.
  Key(VK_SPACE, kKeyRepeat);
  // Two key messages but one draw: the first Space draws the button selected, the repeat draws
  // nothing.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].action, unsigned{ODA_SELECT});
  EXPECT_EQ(drawn[0].state, unsigned{ODS_SELECTED});
  EXPECT_TRUE(commands.empty()) << "clicked before the key came up";
  KeyUp(VK_SPACE);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].action, unsigned{ODA_SELECT});
  EXPECT_EQ(drawn[1].state, 0u);
  EXPECT_EQ(commands, std::vector<unsigned>{kKey});
  EXPECT_TRUE(activated.empty());

  // Enter does the same; Tab away while it is down lets it up unclicked.
  commands.clear();
  drawn.clear();
  Key(VK_RETURN);
  // Tab takes the focus while Enter is down, which draws the button up again: the second draw,
  // with state 0. The release that follows then goes to a part that was never pressed, so neither
  // a third draw nor a command comes.
  Key(VK_TAB);
  KeyUp(VK_RETURN);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].state, 0u);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(FocusedPart(window_), kArea);
}

TEST_F(WindowParts, SpaceOnAnAreaActsOnceAndArrowsStepALevel) {
  Key(VK_TAB);
  Key(VK_TAB);
  // The area has no child window, so its press arrives through Activate. Press, repeat and release
  // together leave one entry.
  Key(VK_SPACE);
  Key(VK_SPACE, kKeyRepeat);
  KeyUp(VK_SPACE);
  EXPECT_EQ(activated, std::vector<unsigned>{kArea});
  // Arrows on a part that is no level change nothing.
  Key(VK_UP);
  EXPECT_TRUE(valuesSet.empty());
}

TEST_F(WindowParts, ArrowsStepAFocusedLevelWithinItsBounds) {
  level = 0;
  levelActs = true;
  // Setting the globals tells the window nothing; the repaint lets it take up the changed parts
  // before the first Tab.
  InvalidateRect(window_, nullptr, true);
  Settle();
  // With levelActs set the level joins the Tab order, so three Tabs go key, area, level; the
  // display is still skipped.
  Key(VK_TAB);
  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(FocusedPart(window_), kLevel);
  Key(VK_DOWN);  // held at the bottom
  Key(VK_UP);
  Key(VK_RIGHT);
  Key(VK_LEFT);
  // From 0, Down stays at 0 but is still reported, Up gives 1, Right 2 and Left 1 again. A step
  // against a bound therefore calls SetValue with the unchanged value.
  const std::vector<std::pair<unsigned, int>> want = {{kLevel, 0}, {kLevel, 1}, {kLevel, 2}, {kLevel, 1}};
  EXPECT_EQ(valuesSet, want);
}

TEST_F(WindowParts, AScreenReadersRequestsComeThroughTheQueueButNotUnderAModalWindow) {
  PostMessage(window_, WM_PARTACTION, kArea, 0);
  PostMessage(window_, WM_PARTVALUE, kLevel, 40);  // beyond the bounds: held at 16
  PostMessage(window_, WM_PARTACTION, kDisabled, 0);
  EXPECT_TRUE(activated.empty()) << "acted inside the request, before the queue ran";
  Settle();
  EXPECT_EQ(activated, std::vector<unsigned>{kArea});
  EXPECT_EQ(valuesSet, (std::vector<std::pair<unsigned, int>>{{kLevel, 16}}));

  // Key runs the queue, so the request posted just before it is handled while the modal state is
  // on as well. EnterModal names no window, so it has to be paired with LeaveModal or the state
  // would outlast this test.
  window_internal::EnterModal();
  PostMessage(window_, WM_PARTACTION, kArea, 0);
  Key(VK_TAB);
  window_internal::LeaveModal();
  EXPECT_EQ(activated.size(), 1u);
  EXPECT_EQ(FocusedPart(window_), 0u);
}

TEST_F(WindowParts, AFocusedPartThatGoesTakesTheFocusWithIt) {
  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(FocusedPart(window_), kArea);
  withArea = false;
  InvalidateRect(window_, nullptr, true);
  Settle();
  EXPECT_EQ(FocusedPart(window_), 0u);
}

TEST_F(WindowParts, TheFocusNeverDrawsIntoTheWindowsPicture) {
  DcHandle dc = GetDC(window_);
  std::vector<ColorRef> before;
  // Row 8 lies two pixels above the key's top edge and spans its full width, 10 to 30. A focus
  // frame painted around the key into the window's own pixels would change it.
  for (int x = 0; x < 40; ++x) {
    before.push_back(GetPixel(dc, x, 8));
  }
  Key(VK_TAB);
  std::vector<ColorRef> after;
  for (int x = 0; x < 40; ++x) {
    after.push_back(GetPixel(dc, x, 8));
  }
  ReleaseDC(window_, dc);
  EXPECT_EQ(before, after);
}

TEST_F(WindowParts, TipsAreTheNameAndTheShortcut) {
  WindowPart part = Part(1, PartRole::PushButton, "TAPE play", {0, 0, 1, 1});
  EXPECT_EQ(window_internal::PartTip(part), "TAPE play");
  part.shortcut = "F11";
  EXPECT_EQ(window_internal::PartTip(part), "TAPE play (F11)");
  const auto* fb = window_internal::FramebufferOf(window_internal::FromHandle(window_));
  // x 45 falls in the area, which spans 40 to 60; x 35 below falls in the gap after the key ends
  // at 30, where no part is hit.
  const WindowPart* hit = window_internal::PartAt(fb, QPoint(45, 15));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->id, kArea);
  EXPECT_EQ(window_internal::PartAt(fb, QPoint(35, 15)), nullptr);
}

TEST_F(WindowParts, QtsAccessibleObjectsAreTheParts) {
  QWidget* widget = window_internal::FromHandle(window_)->Widget();
  QAccessibleInterface* rack = QAccessible::queryAccessibleInterface(widget);
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->text(QAccessible::Name), "parts");
  ASSERT_EQ(rack->childCount(), 5);
  struct Want {
    const char* name;
    QAccessible::Role role;
    bool focusable;
    bool disabled;
  };
  // The rows follow the order of List. The level is not focusable here because levelActs is false,
  // though it can still be given a value.
  static const Want kWant[] = {
      {"key", QAccessible::Button, true, false},          {"area", QAccessible::Button, true, false},
      {"display", QAccessible::StaticText, false, false}, {"level", QAccessible::Slider, false, false},
      {"off", QAccessible::Button, false, true},
  };
  for (int i = 0; i < 5; ++i) {
    QAccessibleInterface* child = rack->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), kWant[i].name);
    EXPECT_EQ(child->role(), kWant[i].role) << kWant[i].name;
    EXPECT_EQ(child->state().focusable, kWant[i].focusable) << kWant[i].name;
    EXPECT_EQ(child->state().disabled, kWant[i].disabled) << kWant[i].name;
    EXPECT_EQ(rack->indexOfChild(child), i);
    EXPECT_EQ(child->parent(), rack);
  }
  // The button's pressed look is its state while Space holds it.
  Key(VK_TAB);
  Key(VK_SPACE);
  EXPECT_TRUE(rack->child(0)->state().pressed);
  EXPECT_TRUE(rack->child(0)->state().focused);
  KeyUp(VK_SPACE);
  EXPECT_FALSE(rack->child(0)->state().pressed);

  // An action and a value go to the window as posted requests.
  rack->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  rack->child(3)->valueInterface()->setCurrentValue(9);
  Settle();
  EXPECT_EQ(activated, std::vector<unsigned>{kArea});
  EXPECT_EQ(valuesSet, (std::vector<std::pair<unsigned, int>>{{kLevel, 9}}));
  // SetValue stored the 9 in level, which List reports from, so the accessible object reads back
  // the value it asked for.
  EXPECT_EQ(rack->child(3)->valueInterface()->currentValue().toInt(), 9);
  EXPECT_EQ(rack->child(3)->valueInterface()->maximumValue().toInt(), 16);
}

}  // namespace
