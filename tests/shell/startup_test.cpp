// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the window, the switches, and closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/config_dir.h"
#include "platform/window/close_signals.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/rack_layout.h"
#include "tests/support/rack_fixture.h"

namespace {

// Runs the whole rack from start to close and checks what it takes from the settings, what it
// writes back and what ends it. A typical test writes the settings, starts the rack, sends it
// messages, lets Settle handle them, then looks at Rack, the window and the stored text. Two
// things outlast a window and matter to the next start: the settings file, which closing rewrites,
// and the registered window class, whose name has to be free again.
struct SwitchCase {
  const char* settings;
  int midi, wave, cd;
  int height;
};

class SwitchTest : public RackFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, SwitchesSetPanelsAndWindowHeight) {
  const SwitchCase& c = GetParam();
  WriteSettings(c.settings);
  StartRackAndSettle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], c.midi);
  EXPECT_EQ(Rack.shown[RackPanel::Wave], c.wave);
  EXPECT_EQ(Rack.shown[RackPanel::Cd], c.cd);
  Rect r;
  ASSERT_TRUE(GetWindowRect(Rack.mainWindow, &r));
  EXPECT_EQ(r.right - r.left, 583);
  EXPECT_EQ(r.bottom - r.top, c.height);
}

// A switch with no entry is on; an entry is on when it reads yes in upper or lower case, with a
// trailing space allowed. So 1, ON, TRUE, YESS and an empty value are all off. Section and key
// names ignore case too, and CRLF line ends are accepted. In the third case MIDI and CD give 110 +
// 50 + 141 + 11 = 312.
INSTANTIATE_TEST_SUITE_P(
    Values, SwitchTest,
    ::testing::Values(SwitchCase{"", 1, 1, 1, 472},
                      SwitchCase{"[Rack]\nCDAudioOn=NO\nWaveOn=NO\nMidiOn=NO\n", 0, 0, 0, 121},
                      SwitchCase{"[rack]\ncdaudioon=yes\nwaveon=No\nmidion=yEs\n", 1, 0, 1, 312},
                      SwitchCase{"[Rack]\r\nCDAudioOn=1\r\nWaveOn=ON\r\nMidiOn=\r\n", 0, 0, 0, 121},
                      SwitchCase{"[Rack]\nCDAudioOn=TRUE\nWaveOn=YES \nMidiOn=YESS\n", 0, 1, 0, 281},
                      SwitchCase{"\x01\x02garbage\n=\n[\n\xff\xfe", 1, 1, 1, 472}));

TEST_F(RackFixture, WindowIsTitledCentredAndCaptionless) {
  StartRackAndSettle();
  EXPECT_EQ(FindWindow("JovRack", "JOV300 Sound Utility"), Rack.mainWindow);
  char title[64];
  GetWindowText(Rack.mainWindow, title, sizeof title);
  EXPECT_STREQ(title, "JOV300 Sound Utility");
  Rect window;
  GetWindowRect(Rack.mainWindow, &window);
  EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - 583) / 2);
  EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - 472) / 2);
  Rect client;
  GetClientRect(Rack.mainWindow, &client);
  EXPECT_EQ(client.right, 581);
  EXPECT_EQ(client.bottom, 470);
  EXPECT_TRUE(IsWindowVisible(Rack.mainWindow));
}

TEST_F(RackFixture, TheRackOpensWhereItWasClosedAndStaysOnTheScreen) {
  ASSERT_TRUE(WindowPlacesKept()) << "the offscreen screen places windows as X11 does";
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int centredX = (screenWidth - 583) / 2;
  const int centredY = (screenHeight - 472) / 2;
  // A place counts only as a whole: a missing or unreadable coordinate, such as 4O with a letter
  // O, centres both axes. A readable place is moved in to fit, so x 5000 becomes the screen width
  // less 583, and -300 becomes 0.
  const struct {
    const char* what;
    std::string settings;
    int x, y;
  } kCases[] = {
      {"where it was", "[Rack]\nWindowX=40\nWindowY=25\n", 40, 25},
      // A smaller screen since: moved in just enough to be whole on it.
      {"beyond the right and the bottom", "[Rack]\nWindowX=5000\nWindowY=4000\n", screenWidth - 583,
       screenHeight - 472},
      {"beyond the left and the top", "[Rack]\nWindowX=-300\nWindowY=-20\n", 0, 0},
      {"no place kept", "", centredX, centredY},
      {"one half of a place", "[Rack]\nWindowX=40\n", centredX, centredY},
      {"no number", "[Rack]\nWindowX=4O\nWindowY=25\n", centredX, centredY},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Replaces what the round before stored; otherwise its 70 and 35 would be the place for the
    // rows that expect a centred window.
    WriteSettings(c.settings);
    StartRackAndSettle();
    Rect window{};
    GetWindowRect(Rack.mainWindow, &window);
    EXPECT_EQ(window.left, c.x);
    EXPECT_EQ(window.top, c.y);
    // Moved by the user, then closed: the next start opens there.
    MoveWindow(Rack.mainWindow, 70, 35, 583, 472, true);
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
    Settle();
    const std::string stored = ReadSettings();
    EXPECT_NE(stored.find("WindowX=70"), std::string::npos) << stored;
    EXPECT_NE(stored.find("WindowY=35"), std::string::npos) << stored;
    // The next round registers this class again, and a start fails while the name is taken.
    UnregisterClass(kRackClassName);
  }
}

TEST_F(RackFixture, AltF4ClosesAndStoresTheSwitches) {
  // MIDI and CD have no entry and wave is in lower case, so closing has to add the missing
  // switches as YES, write wave as NO and leave the foreign section in place.
  WriteSettings("[Other]\nKeep=this\n[Rack]\nWaveOn=no\n");
  StartRackAndSettle();
  PostMessage(Rack.mainWindow, WM_SYSKEYDOWN, VK_F4, kKeyAltDown);
  Settle();
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
  const std::string stored = ReadSettings();
  EXPECT_NE(stored.find("Keep=this"), std::string::npos);
  EXPECT_NE(stored.find("CDAudioOn=YES"), std::string::npos);
  EXPECT_NE(stored.find("WaveOn=NO"), std::string::npos);
  EXPECT_NE(stored.find("MidiOn=YES"), std::string::npos);
}

TEST_F(RackFixture, SwitchesThatCannotBeStoredAreToldOnce) {
  // A folder where the settings file should be: every write of the switches fails.
  std::filesystem::create_directories(SettingsPath());
  StartRackAndSettle();
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text,
            "Settings could not be saved in " + SettingsPath() + ": " + SettingsPath() + " is not a regular file.");
  EXPECT_EQ(ui.messageBoxes()[0].caption, "JOV300 Sound Utility");
}

// Where a later start would find this rack: the meeting point in the runtime folder.
std::string MeetingPoint() {
  const QByteArray key = QByteArray::fromStdString(ConfigDirectory());
  // Sixteen hex digits are the first 8 bytes of the SHA-1. The name follows from the configuration
  // folder, so racks with different folders get different meeting points.
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
  return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/jov300-" + hash.toStdString();
}

// What is up on the screen when the signal comes.
enum class UpWhenSignalled { Nothing, MessageBox, MessageBoxOverDialog };

struct SignalCase {
  int signal;
  UpWhenSignalled up;
};

class TerminationSignalTest : public RackFixture, public ::testing::WithParamInterface<SignalCase> {
 protected:
  // The signal 200 ms from now, when what the case puts up is up.
  void SignalSoon() const {
    const int signal = GetParam().signal;
    // The timer fires from the Qt event loop running at that moment, which is the nested loop of
    // the box, and raise delivers the signal on that same thread.
    QTimer::singleShot(200, [signal] { raise(signal); });
  }
};

TEST_P(TerminationSignalTest, ClosesWithoutAskingWhateverIsUp) {
  WriteSettings("[Rack]\nWaveOn=no\n");
  StartRackAndSettle();
  ASSERT_TRUE(std::filesystem::exists(MeetingPoint()));
  // Set without the switch command, so memory says on while the file still says no; WaveOn=YES at
  // the end can then only come from the save made on closing.
  Rack.shown[RackPanel::Wave] = 1;
  quitSeen_ = false;
  switch (GetParam().up) {
    case UpWhenSignalled::Nothing:
      raise(GetParam().signal);
      break;
    case UpWhenSignalled::MessageBox:
      // A real box, whose nested loop the window must not be destroyed under.
      SetUiDriver(nullptr);
      SignalSoon();
      EXPECT_EQ(MessageBox(Rack.mainWindow, "Go on?", "Question", MB_YESNO | MB_ICONQUESTION), 0);
      break;
    case UpWhenSignalled::MessageBoxOverDialog:
      // The Attribute dialog with "Invalid Sampling Rate!" over it: two loops.
      ui.AnswerNextDialog([this](WindowHandle dialog) {
        ClickDlgButton(dialog, 1012);
        // The recorder has answered the dialog but must be out of the way before the box appears,
        // or the box would be recorded instead of shown.
        SetUiDriver(nullptr);
        SignalSoon();
        // The click waits until this callback has returned to the event loop, because the box it
        // opens blocks; the 200 ms timer then finds both loops running.
        QTimer::singleShot(0, [dialog] { ClickDlgButton(dialog, IDOK); });
      });
      SendMessage(Rack.mainWindow, WM_COMMAND, kTape2New, 0);
      break;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The window goes only after the nested loops have unwound, so the rack's messages and Qt's
  // events are both pumped until then, with the deadline as a limit.
  while (IsWindow(Rack.mainWindow) && std::chrono::steady_clock::now() < deadline) {
    Settle();
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // With the recorder back, a box opened from here on would show up in its list. The list stays
  // empty even for the last MessageBox call, which answers Cancel by itself.
  SetUiDriver(&ui);
  EXPECT_TRUE(SessionEnding());
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
  EXPECT_TRUE(quitSeen_);
  EXPECT_TRUE(ui.messageBoxes().empty());
  EXPECT_NE(ReadSettings().find("WaveOn=YES"), std::string::npos) << ReadSettings();
  EXPECT_FALSE(std::filesystem::exists(MeetingPoint()));
  // Nothing more opens while the program ends.
  EXPECT_EQ(MessageBox(nullptr, "Save?", "Verify", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

// Gives each case a readable name such as SIGINT_MessageBoxOverDialog; GoogleTest refuses
// duplicate names. Anything but SIGTERM and SIGINT is named SIGHUP, so a further signal needs its
// own branch here.
std::string SignalCaseName(const ::testing::TestParamInfo<SignalCase>& info) {
  const char* signal = info.param.signal == SIGTERM ? "SIGTERM" : info.param.signal == SIGINT ? "SIGINT" : "SIGHUP";
  const char* up = info.param.up == UpWhenSignalled::Nothing      ? "Nothing"
                   : info.param.up == UpWhenSignalled::MessageBox ? "MessageBox"
                                                                  : "MessageBoxOverDialog";
  return std::string(signal) + "_" + up;
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, UpWhenSignalled::Nothing},
                                           SignalCase{SIGINT, UpWhenSignalled::Nothing},
                                           SignalCase{SIGHUP, UpWhenSignalled::Nothing},
                                           SignalCase{SIGTERM, UpWhenSignalled::MessageBox},
                                           SignalCase{SIGHUP, UpWhenSignalled::MessageBox},
                                           SignalCase{SIGINT, UpWhenSignalled::MessageBoxOverDialog},
                                           SignalCase{SIGTERM, UpWhenSignalled::MessageBoxOverDialog}),
                         SignalCaseName);

TEST_F(RackFixture, OtherSystemKeysDoNothing) {
  StartRackAndSettle();
  for (unsigned key : {unsigned{VK_SPACE}, unsigned{VK_F10}, unsigned{VK_MENU}, unsigned{VK_F4} + 1}) {
    PostMessage(Rack.mainWindow, WM_SYSKEYDOWN, key, kKeyAltDown);
  }
  PostMessage(Rack.mainWindow, WM_SYSKEYDOWN, VK_F4, 0);  // F10-style system key without Alt
  Settle();
  EXPECT_TRUE(IsWindow(Rack.mainWindow));
}

TEST_F(RackFixture, CloseButtonEndsTheProgram) {
  StartRackAndSettle();
  quitSeen_ = false;
  SendMessage(Rack.mainWindow, WM_COMMAND, 4999, 0);
  Settle();
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
  EXPECT_TRUE(quitSeen_);
}

TEST_F(RackFixture, ClosingWithNothingLoadedOnlyClosesTheCdDevice) {
  StartRackAndSettle();
  // Drops the commands of the start, so that the exact comparison covers closing alone and an
  // extra close for an unopened deck would fail it.
  mci.commands.clear();
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(mci.commands, std::vector<std::string>{"close cdaudio"});
}

TEST_F(RackFixture, PanelsSwitchedOffStayOffAtTheNextStart) {
  StartRackAndSettle();
  SendMessage(Rack.mainWindow, WM_COMMAND, 5000, 0);
  SendMessage(Rack.mainWindow, WM_COMMAND, 5002, 0);
  CloseRack();
  StartRackAndSettle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
  EXPECT_EQ(Rack.shown[RackPanel::Wave], 1);
  EXPECT_EQ(Rack.shown[RackPanel::Cd], 0);
}

TEST_F(RackFixture, OverlongValueReadsAsNo) {
  // The value starts with YES and is 5003 characters long. Cut short to YES, or dropped in favour
  // of the default, it would leave the panel on.
  WriteSettings("[Rack]\nMidiOn=YES" + std::string(5000, 'S') + "\n");
  StartRackAndSettle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
}

LResult IdleProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(RackFixture, ATakenClassNameEndsStartUpWithoutAWindow) {
  WindowClass taken;
  taken.procedure = IdleProcedure;
  taken.className = "JovRack";
  ASSERT_NE(RegisterClass(taken), 0u);
  EXPECT_FALSE(StartRack());
  EXPECT_EQ(FindWindow("JovRack", nullptr), nullptr);
  EXPECT_TRUE(ui.messageBoxes().empty());
  // Success here shows that the failed start left the test's own registration alone; it also frees
  // the name for later tests.
  EXPECT_TRUE(UnregisterClass("JovRack"));
}

TEST(RackStartWithoutConfig, ConfigDirectoryThatCannotBeMadeStillStarts) {
  char pattern[] = "/tmp/jov300-test-XXXXXX";
  const std::string base = mkdtemp(pattern);
  const std::string blocker = base + "/file";
  { std::ofstream(blocker) << "not a directory"; }
  // The configuration home now names a regular file, so no folder can be made below it and the
  // rack has to run on its defaults, with all three panels on.
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  FakeMediaControl mci;
  RecordingUiDriver ui;
  ASSERT_TRUE(StartRack());
  EXPECT_EQ(Rack.shown[RackPanel::Midi] + Rack.shown[RackPanel::Wave] + Rack.shown[RackPanel::Cd], 3);
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Message m;
  while (PeekMessage(&m, PM_REMOVE) && m.message != WM_QUIT) {
    DispatchMessage(&m);
  }
  UnregisterClass(kRackClassName);
  std::filesystem::remove_all(base);
}

}  // namespace
