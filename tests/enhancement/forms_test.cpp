// SPDX-License-Identifier: GPL-3.0-or-later
// The four forms of the enhancement button, driven as a user would: what
// each shows when it opens, the register and port writes of every choice,
// and what it stores.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "enhancement/enhancement.h"
#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "platform/window/window.h"
#include "tests/enhancement/enhancement_fixture.h"

namespace {

// Opens the enhancement forms through ShowEnhancementDialog and checks them from outside, by the
// settings file, the recorded port transfers and the chip model's registers. A test first writes
// the settings that select a form, then sets up the ports, then hands the UI driver a callback,
// and only then opens the form, since the callback does its clicking while that call is still
// running. Most checks are rows of FormCase or ChoiceCase run by one shared body. Two templates,
// 266 with four level buttons and 273 with one check box, serve the four forms.
constexpr unsigned kCloseBox = 0;  // ends the form with its close box

// One settings value expected after the form has ended, compared with what the fixture's Stored
// returns, which is also where the "-" comes from.
struct Stores {
  const char* section;
  const char* key;
  const char* value;  // "-": not there
};

// One row of the form tests. The rows below fill it by position, so a field added or moved here
// shifts the values of each row; the two register bytes at the end would swap without a compile
// error.
struct FormCase {
  const char* name;
  const char* settings;
  ChipStage stage;
  // Loaded into the chip by UseChip before the recording starts, so this write does not appear in
  // ports.
  std::uint8_t surroundBefore;
  unsigned dialog;                // the template that opens
  unsigned checkedAtOpen;         // 1032..1035 or 1055, 0 for none
  // Needs an ending entry, because the callback only clicks and does not end the form by itself.
  std::vector<unsigned> clicks;   // the last one ends the form: IDOK, IDCANCEL or kCloseBox
  // Compared as a whole, so an extra, missing or reordered transfer fails the row; an empty list
  // demands that the form leaves the ports alone.
  std::vector<PortAccess> ports;  // every transfer, in order
  std::vector<Stores> stored;
  std::uint8_t surroundAfter;
  std::uint8_t ksoundAfter;
};

// Each row runs on its own fixture object, so neither the settings file nor the chip carries over
// from the row before.
class Form : public EnhancementFixture, public ::testing::WithParamInterface<FormCase> {};

// Returns the first checked choice, or 0. One helper serves both templates because an id that the
// open form lacks is passed over by the GetDlgItem test before its check state is asked for.
unsigned CheckedControl(WindowHandle dialog) {
  for (unsigned id : {1032u, 1033u, 1034u, 1035u, 1055u}) {
    if (GetDlgItem(dialog, id) != nullptr && IsDlgButtonChecked(dialog, id) == BST_CHECKED) return id;
  }
  return 0;
}

TEST_P(Form, WritesTheRegisterAndStoresTheChoice) {
  const FormCase& c = GetParam();
  WriteSettings(c.settings);
  RecordingPorts& ports = UseChip(c.stage, c.surroundBefore);
  // Neither a control's id nor 0, so a form that never opened cannot pass as one that opened with
  // nothing checked.
  unsigned checked = 99;
  ui.AnswerNextDialog([&](WindowHandle dialog) {
    // Read before the first click, while the form still shows what it took from the chip or the
    // settings.
    checked = CheckedControl(dialog);
    for (unsigned id : c.clicks) {
      if (id == kCloseBox) {
        CloseDlg(dialog);
      } else {
        ClickDlgButton(dialog, id);
      }
      // Handles the messages still queued after a click before the next one is made, so that the
      // writes can be compared in click order.
      PumpMessages();
    }
  });
  // Returns once the form has ended, so the checks below see the final registers and settings. The
  // callback's references to locals stay valid for the same reason.
  EXPECT_EQ(ShowEnhancementDialog(nullptr, WM_COMMAND, 5010, 0), 0);
  // An ASSERT, because the next lines index the first dialog.
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].templateId, c.dialog);
  EXPECT_FALSE(ui.dialogs()[0].timedOut);
  EXPECT_EQ(checked, c.checkedAtOpen);
  EXPECT_EQ(ports.accesses(), c.ports);
  for (const Stores& s : c.stored) EXPECT_EQ(Stored(s.section, s.key), s.value) << s.section << "/" << s.key;
  // 0xDB is the 219 of the port lists. The model is asked directly and not through the recording
  // ports, so this shows that the listed writes took effect in the chip.
  EXPECT_EQ(chip().MixerRegister(0xDB), c.surroundAfter);
  EXPECT_EQ(chip().KSoundRegister(), c.ksoundAfter);
  // SetUp empties this list, so an entry here would come from this test.
  EXPECT_TRUE(RefusedPortAccesses().empty());
}

// Puts the row's name into the test's name. GoogleTest accepts letters, digits and underscores
// there and wants no duplicates within one suite; CloseBoxIsCancel can recur because the suites
// have different prefixes.
const char* CaseName(const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; }
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormCase; without it a failing row is printed as raw bytes.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

// Has no QSoundMode, so a row that starts from it and cancels can expect "-" for that key.
const char kSurround[] = "[OEM Option]\nHaveQSound=YES\n";
// Has no Turn3DSound, so the check box opens clear, and no 3DSoundOn, so turning it on gives mode
// 3.
const char kThreeD[] = "[OEM Option]\nHave3DSound=YES\n";

// Buttons 1035, 1032, 1033 and 1034 stand for modes 0 to 3 and register values 56, 58, 60 and 62;
// mode 4 is 63. The form opens by selecting register 219 and reading it, and the button shown
// follows that value, not the settings: 0x99 shows none although mode 2 is stored. A click selects
// 219 again and writes at once. OK reads the register back and stores the mode found there, so in
// EveryButtonWritesItsValue the last click writes 60, OK reads 60 and stores 2.
INSTANTIATE_TEST_SUITE_P(
    Surround, Form,
    ::testing::Values(
        FormCase{"MaximumThenOk",
                 kSurround,
                 ChipStage::Surround,
                 56,
                 266,
                 1035,
                 {1034, IDOK},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 56), Wrote(kIndexPort, 219), Wrote(kDataPort, 62),
                  Wrote(kIndexPort, 219), ReadBack(kDataPort, 62)},
                 {{"QSound", "QSoundMode", "3"}},
                 62,
                 0},
        FormCase{"EveryButtonWritesItsValue",
                 "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=2\n",
                 ChipStage::Surround,
                 60,
                 266,
                 1033,
                 {1032, 1034, 1035, 1033, IDOK},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 60), Wrote(kIndexPort, 219), Wrote(kDataPort, 58),
                  Wrote(kIndexPort, 219), Wrote(kDataPort, 62), Wrote(kIndexPort, 219), Wrote(kDataPort, 56),
                  Wrote(kIndexPort, 219), Wrote(kDataPort, 60), Wrote(kIndexPort, 219), ReadBack(kDataPort, 60)},
                 {{"QSound", "QSoundMode", "2"}},
                 60,
                 0},
        FormCase{"MinimumThenOk",
                 kSurround,
                 ChipStage::Surround,
                 62,
                 266,
                 1034,
                 {1032, IDOK},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 62), Wrote(kIndexPort, 219), Wrote(kDataPort, 58),
                  Wrote(kIndexPort, 219), ReadBack(kDataPort, 58)},
                 {{"QSound", "QSoundMode", "1"}},
                 58,
                 0},
        FormCase{"BypassThenOk",
                 "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=3\n",
                 ChipStage::Surround,
                 62,
                 266,
                 1034,
                 {1035, IDOK},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 62), Wrote(kIndexPort, 219), Wrote(kDataPort, 56),
                  Wrote(kIndexPort, 219), ReadBack(kDataPort, 56)},
                 {{"QSound", "QSoundMode", "0"}},
                 56,
                 0},
        // The chip keeps the last click; the stored mode stays for the next start.
        FormCase{"MaximumThenCancel",
                 "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=1\n",
                 ChipStage::Surround,
                 58,
                 266,
                 1032,
                 {1034, IDCANCEL},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 58), Wrote(kIndexPort, 219), Wrote(kDataPort, 62)},
                 {{"QSound", "QSoundMode", "1"}},
                 62,
                 0},
        FormCase{"CloseBoxIsCancel",
                 kSurround,
                 ChipStage::Surround,
                 56,
                 266,
                 1035,
                 {1033, kCloseBox},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 56), Wrote(kIndexPort, 219), Wrote(kDataPort, 60)},
                 {{"QSound", "QSoundMode", "-"}},
                 60,
                 0},
        // Mode 4 has no button; OK keeps it.
        FormCase{"ModeFourShowsNoButton",
                 "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=4\n",
                 ChipStage::Surround,
                 63,
                 266,
                 0,
                 {IDOK},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 63), Wrote(kIndexPort, 219), ReadBack(kDataPort, 63)},
                 {{"QSound", "QSoundMode", "4"}},
                 63,
                 0},
        // A value no mode has: nothing checked, and OK stores nothing.
        FormCase{"UnknownValueStoresNothing",
                 "[OEM Option]\nHaveQSound=YES\n[QSound]\nQSoundMode=2\n",
                 ChipStage::Surround,
                 0x99,
                 266,
                 0,
                 {IDOK},
                 {Wrote(kIndexPort, 219), ReadBack(kDataPort, 0x99), Wrote(kIndexPort, 219), ReadBack(kDataPort, 0x99)},
                 {{"QSound", "QSoundMode", "2"}},
                 0x99,
                 0}),
    CaseName);

// The check box follows Turn3DSound in the settings, in either letter case, and the chip is not
// read. Clicking it touches no port; OK does the work, which is why the lists of the cancelled
// rows are empty. OK takes the mode from 3DSoundOn or 3DSoundOff, 3 and 0 when missing, and stores
// it as QSoundMode beside the switch. Register 219 is selected before the mode is looked at, so
// mode 9, which has no register value, still leaves one index write, and the register stays at 56.
// OK without a click writes and stores again.
INSTANTIATE_TEST_SUITE_P(
    ThreeD, Form,
    ::testing::Values(FormCase{"TurnOn",
                               kThreeD,
                               ChipStage::Wide3D,
                               56,
                               273,
                               0,
                               {1055, IDOK},
                               {Wrote(kIndexPort, 219), Wrote(kDataPort, 62)},
                               {{"3DSound", "Turn3DSound", "ON"}, {"QSound", "QSoundMode", "3"}},
                               62,
                               0},
                      FormCase{"TurnOnToModeFour",
                               "[OEM Option]\nHave3DSound=YES\n[3DSound]\n3DSoundOn=4\n",
                               ChipStage::Wide3D,
                               56,
                               273,
                               0,
                               {1055, IDOK},
                               {Wrote(kIndexPort, 219), Wrote(kDataPort, 63)},
                               {{"3DSound", "Turn3DSound", "ON"}, {"QSound", "QSoundMode", "4"}},
                               63,
                               0},
                      FormCase{"TurnOnToAModeWithoutValue",
                               "[OEM Option]\nHave3DSound=YES\n[3DSound]\n3DSoundOn=9\n",
                               ChipStage::Wide3D,
                               56,
                               273,
                               0,
                               {1055, IDOK},
                               {Wrote(kIndexPort, 219)},
                               {{"3DSound", "Turn3DSound", "ON"}, {"QSound", "QSoundMode", "9"}},
                               56,
                               0},
                      FormCase{"TurnOff",
                               "[OEM Option]\nHave3DSound=YES\n[3DSound]\nTurn3DSound=on\n[QSound]\nQSoundMode=3\n",
                               ChipStage::Wide3D,
                               62,
                               273,
                               1055,
                               {1055, IDOK},
                               {Wrote(kIndexPort, 219), Wrote(kDataPort, 56)},
                               {{"3DSound", "Turn3DSound", "OFF"}, {"QSound", "QSoundMode", "0"}},
                               56,
                               0},
                      FormCase{"TurnOffToModeFour",
                               "[OEM Option]\nHave3DSound=YES\n[3DSound]\nTurn3DSound=ON\n3DSoundOff=4\n",
                               ChipStage::Wide3D,
                               62,
                               273,
                               1055,
                               {1055, IDOK},
                               {Wrote(kIndexPort, 219), Wrote(kDataPort, 63)},
                               {{"3DSound", "Turn3DSound", "OFF"}, {"QSound", "QSoundMode", "4"}},
                               63,
                               0},
                      // Only 0 and 4 are written when turning off; the chip keeps its mode
                      // until the next start-up writes the stored one.
                      FormCase{"TurnOffToModeTwo",
                               "[OEM Option]\nHave3DSound=YES\n[3DSound]\nTurn3DSound=ON\n3DSoundOff=2\n",
                               ChipStage::Wide3D,
                               62,
                               273,
                               1055,
                               {1055, IDOK},
                               {Wrote(kIndexPort, 219)},
                               {{"3DSound", "Turn3DSound", "OFF"}, {"QSound", "QSoundMode", "2"}},
                               62,
                               0},
                      FormCase{"OkAsItWasStoresItAgain",
                               "[OEM Option]\nHave3DSound=YES\n[3DSound]\nTurn3DSound=ON\n",
                               ChipStage::Wide3D,
                               62,
                               273,
                               1055,
                               {IDOK},
                               {Wrote(kIndexPort, 219), Wrote(kDataPort, 62)},
                               {{"3DSound", "Turn3DSound", "ON"}, {"QSound", "QSoundMode", "3"}},
                               62,
                               0},
                      FormCase{"CancelChangesNothing",
                               kThreeD,
                               ChipStage::Wide3D,
                               56,
                               273,
                               0,
                               {1055, IDCANCEL},
                               {},
                               {{"3DSound", "Turn3DSound", "-"}, {"QSound", "QSoundMode", "-"}},
                               56,
                               0},
                      FormCase{"CloseBoxIsCancel",
                               kThreeD,
                               ChipStage::Wide3D,
                               56,
                               273,
                               0,
                               {1055, kCloseBox},
                               {},
                               {{"3DSound", "Turn3DSound", "-"}},
                               56,
                               0}),
    CaseName);

// Without KSoundControl the KSound stage opens the form with four levels; mode 2 makes it open on
// button 1033.
const char kKSoundLevels[] = "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundMode=2\n";
// A KSoundControl entry brings up the check box form instead; the rows here use 0, 1 and 5 for it.
const char kKSoundSwitch[] = "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=1\n";

// KSound has one port of its own, which takes the level itself, so there is no index write and the
// surround register stays at 56. Nothing is read back: the level form opens from KSoundMode, with
// 0 when it is missing. Its clicks write at once and OK adds no write. Cancel writes the opening
// level, unlike the surround form, which leaves the last click: from level 2, clicks on 1034 and
// 1032 write 3 and 1, then cancel writes 2. The switch form writes on OK, and only the low byte:
// 258 is 0x102, so 2 goes out.
INSTANTIATE_TEST_SUITE_P(
    KSound, Form,
    ::testing::Values(FormCase{"LevelsMaximumThenOk",
                               kKSoundLevels,
                               ChipStage::KSound,
                               56,
                               266,
                               1033,
                               {1034, IDOK},
                               {Wrote(kKSoundPort, 3)},
                               {{"KSound", "KSoundMode", "3"}},
                               56,
                               3},
                      FormCase{
                          "LevelsEveryButton",
                          kKSoundLevels,
                          ChipStage::KSound,
                          56,
                          266,
                          1033,
                          {1032, 1035, 1033, 1034, IDOK},
                          {Wrote(kKSoundPort, 1), Wrote(kKSoundPort, 0), Wrote(kKSoundPort, 2), Wrote(kKSoundPort, 3)},
                          {{"KSound", "KSoundMode", "3"}},
                          56,
                          3},
                      FormCase{"LevelsBypassThenOk",
                               kKSoundLevels,
                               ChipStage::KSound,
                               56,
                               266,
                               1033,
                               {1035, IDOK},
                               {Wrote(kKSoundPort, 0)},
                               {{"KSound", "KSoundMode", "0"}},
                               56,
                               0},
                      // Cancel puts the opening level back into the chip.
                      FormCase{"LevelsCancelUndoesTheClicks",
                               kKSoundLevels,
                               ChipStage::KSound,
                               56,
                               266,
                               1033,
                               {1034, 1032, IDCANCEL},
                               {Wrote(kKSoundPort, 3), Wrote(kKSoundPort, 1), Wrote(kKSoundPort, 2)},
                               {{"KSound", "KSoundMode", "2"}},
                               56,
                               2},
                      FormCase{"LevelsCloseBoxUndoesTheClicks",
                               "[OEM Option]\nHaveKSound=YES\n",
                               ChipStage::KSound,
                               56,
                               266,
                               1035,
                               {1034, kCloseBox},
                               {Wrote(kKSoundPort, 3), Wrote(kKSoundPort, 0)},
                               {{"KSound", "KSoundMode", "-"}},
                               56,
                               0},
                      FormCase{"LevelsUnknownLevelShowsNoButton",
                               "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundMode=7\n",
                               ChipStage::KSound,
                               56,
                               266,
                               0,
                               {IDOK},
                               {},
                               {{"KSound", "KSoundMode", "7"}},
                               56,
                               0},
                      FormCase{"SwitchOn",
                               kKSoundSwitch,
                               ChipStage::KSound,
                               56,
                               273,
                               0,
                               {1055, IDOK},
                               {Wrote(kKSoundPort, 3)},
                               {{"KSound", "TurnKSound", "ON"}},
                               56,
                               3},
                      FormCase{"SwitchOff",
                               "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=5\nTurnKSound=On\nKSoundOff=1\n",
                               ChipStage::KSound,
                               56,
                               273,
                               1055,
                               {1055, IDOK},
                               {Wrote(kKSoundPort, 1)},
                               {{"KSound", "TurnKSound", "OFF"}},
                               56,
                               1},
                      FormCase{"SwitchOnWritesTheLowByte",
                               "[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=0\nKSoundOn=258\n",
                               ChipStage::KSound,
                               56,
                               273,
                               0,
                               {1055, IDOK},
                               {Wrote(kKSoundPort, 2)},
                               {{"KSound", "TurnKSound", "ON"}},
                               56,
                               2},
                      FormCase{"SwitchCancelChangesNothing",
                               kKSoundSwitch,
                               ChipStage::KSound,
                               56,
                               273,
                               0,
                               {1055, IDCANCEL},
                               {},
                               {{"KSound", "TurnKSound", "-"}},
                               56,
                               0},
                      FormCase{"SwitchCloseBoxIsCancel",
                               kKSoundSwitch,
                               ChipStage::KSound,
                               56,
                               273,
                               0,
                               {1055, kCloseBox},
                               {},
                               {{"KSound", "TurnKSound", "-"}},
                               56,
                               0}),
    CaseName);

// Every form centres itself on the screen and reads the port base it opens with.
TEST_F(EnhancementFixture, FormsCentreThemselvesAndReadTheBase) {
  // One text for each of the four forms, in the order surround, 3D, KSound levels, KSound switch.
  const char* settings[] = {kSurround, kThreeD, kKSoundLevels, kKSoundSwitch};
  for (const char* s : settings) {
    // Adds the settings text to a failure's message, as the passes share the same checks.
    SCOPED_TRACE(s);
    // Each text ends with a newline, so the new section starts on a line of its own. The base
    // 0x240 is 576 and differs from the default 544, so the check at the end of the pass cannot
    // succeed on a default left in place.
    WriteSettings(std::string(s) + "[Temp]\nSB16BaseHex=0x240\n");
    // The chip model sits at 0x220 and would not match this base, so bare ports answer here; 56 is
    // the surround register's value for mode 0.
    UseBarePorts(56);
    Rect r{};
    ui.AnswerNextDialog([&](WindowHandle dialog) {
      // The window is gone once the form ends, so its rectangle has to be taken in the callback.
      GetWindowRect(dialog, &r);
      EndDialog(dialog, 0);
    });
    ShowEnhancementDialog(nullptr, WM_COMMAND, 5010, 0);
    // The window's frame is known only once it is shown, after the form has
    // centred it: the centre may be off by the frame's width.
    EXPECT_NEAR(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2, 3);
    // With a screen 1024 high and a form 300 high the top is expected at 362, give or take 3.
    EXPECT_NEAR(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 3);
    EXPECT_EQ(Enhancement.SoundChipBase, 576u);
  }
}

TEST_F(EnhancementFixture, FormsAreTitledAsTheirTemplates) {
  WriteSettings(kSurround);
  UseBarePorts(56);
  // Both answers are tied to a template and set before the first call, so each form meets its own
  // whichever opens first.
  ui.AnswerDialog(266, [](WindowHandle dialog) { EndDialog(dialog, 0); });
  ui.AnswerDialog(273, [](WindowHandle dialog) { EndDialog(dialog, 0); });
  ShowEnhancementDialog(nullptr, WM_COMMAND, 5010, 0);
  // Replaces the whole file, so HaveQSound is gone and the second call has to go by the new text
  // to open template 273.
  WriteSettings(kKSoundSwitch);
  ShowEnhancementDialog(nullptr, WM_COMMAND, 5010, 0);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].title, "Surround Sound Selection");
  EXPECT_EQ(ui.dialogs()[1].title, "3D Sound Select");
}

struct ChoiceCase {
  const char* settings;
  unsigned dialog;   // 0: none opens
  // Only the stage's name; the test builds the full sentence around it.
  const char* told;  // the message box's stage, or null for none
};

// A fixture of its own, because a parameterised suite takes one parameter type.
class Choice : public EnhancementFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, TheButtonOpensTheFormOfTheStageInUse) {
  const ChoiceCase& c = GetParam();
  WriteSettings(c.settings);
  UseBarePorts(56);
  // Set for each row, even where no form is expected: should one open by mistake, it is ended at
  // once and the check below reports it.
  ui.AnswerNextDialog([](WindowHandle dialog) { EndDialog(dialog, 0); });
  ShowEnhancementDialog(nullptr, WM_COMMAND, 5010, 0);
  if (c.dialog == 0) {
    EXPECT_TRUE(ui.dialogs().empty());
  } else {
    ASSERT_EQ(ui.dialogs().size(), 1u);
    EXPECT_EQ(ui.dialogs()[0].templateId, c.dialog);
  }
  // Silence is checked as well: a row with a single stage, or none, must bring up no message box.
  if (c.told == nullptr) {
    EXPECT_TRUE(ui.messageBoxes().empty());
  } else {
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    // Compares the whole text, so a change of wording in the message has to be made here too.
    EXPECT_EQ(ui.messageBoxes()[0].text, std::string("jov.ini names more than one sound enhancement. The ") + c.told +
                                             " stage is the one in use.");
    EXPECT_EQ(ui.messageBoxes()[0].caption, "Sound Enhancement");
  }
}

// The rows fix the order of precedence when several stages are named: KSound before surround, and
// surround before 3D. The template alone does not prove it, since KSound without KSoundControl
// opens 266 as surround does, and with it 273 as 3D does; the stage named in the message tells
// them apart. Other rows show that NO counts as not having the stage, that keys and values match
// in either letter case, and that CR LF line ends are read. There is no name function, so the
// tests are numbered by position and a row inserted earlier renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Values, Choice,
    ::testing::Values(ChoiceCase{"", 0, nullptr}, ChoiceCase{"[OEM Option]\nHaveQSound=NO\n", 0, nullptr},
                      ChoiceCase{"[OEM Option]\nHaveQSound=yes\n", 266, nullptr},
                      ChoiceCase{"[OEM Option]\r\nHAVE3DSOUND=YES\r\n", 273, nullptr},
                      ChoiceCase{"[OEM Option]\nHaveKSound=YES\n", 266, nullptr},
                      ChoiceCase{"[OEM Option]\nHaveKSound=YES\n[KSound]\nKSoundControl=3\n", 273, nullptr},
                      ChoiceCase{"[OEM Option]\nHaveQSound=YES\nHave3DSound=YES\n", 266, "surround"},
                      ChoiceCase{"[OEM Option]\nHave3DSound=YES\nHaveKSound=YES\n[KSound]\nKSoundControl=0\n", 273,
                                 "KSound"},
                      ChoiceCase{"[OEM Option]\nHaveQSound=YES\nHave3DSound=YES\nHaveKSound=YES\n", 266, "KSound"}));

}  // namespace
