// SPDX-License-Identifier: GPL-3.0-or-later
// The rack menu of a right click on a free spot, and the Devices dialog it
// opens, in the whole rack: the menu's items and where it opens, Quit and
// About, and the dialog writing jov.ini and switching the mixer at once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/devices_dialog.h"
#include "platform/media/shared_engine.h"
#include "platform/mixerdev/mixer.h"
#include "platform/window/dialog.h"
#include "rack/command_ids.h"
#include "tests/devices/devices_fixture.h"
#include "tests/media/media_test_support.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/rack_fixture.h"

namespace {

// These tests drive the whole rack by posted mouse and key messages, with the user's answers
// queued in ui beforehand. RightClick posts both halves of a click and lets the rack settle,
// during which the menu opens, the queued command runs and the dialog's answer acts on its
// controls. Afterwards the tests look at what ui recorded, at jov.ini and at the live mixer and
// engine. Settings, sound servers and engines are set up before StartRackAndSettle, so that the
// rack starts with them.
class RackMenu : public RackFixture {
 protected:
  // A right click at the client point, and what it led to run.
  void RightClick(int x, int y) {
    PostMessage(Rack.mainWindow, WM_RBUTTONDOWN, 2, MakeLParam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    PostMessage(Rack.mainWindow, WM_RBUTTONUP, 0, MakeLParam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    // The messages are only posted, so nothing can be expected of the rack before this has run.
    Settle();
  }
  // Opens the Devices dialog from the menu; answer acts in it as the user.
  void OpenDevices(RecordingUiDriver::DialogAnswer answer) {
    // Both answers are queued before the click, since menu and dialog come up while RightClick
    // settles.
    ui.ChooseMenuCommand(kRackDevices);
    ui.AnswerDialog(kDevicesDialog, std::move(answer));
    RightClick(200, 5);
  }
};

// The free spot of these tests: beside the mixer panel's switches, no button, no click area.
constexpr int kFreeX = 200;
constexpr int kFreeY = 5;

TEST_F(RackMenu, ARightClickOnAFreeSpotOpensItThere) {
  StartRackAndSettle();
  RightClick(kFreeX, kFreeY);
  ASSERT_EQ(ui.popupMenus().size(), 1u);
  const RecordedPopupMenu& menu = ui.popupMenus()[0];
  std::vector<std::pair<std::string, unsigned>> items;
  // A separator is known by its empty text. Its id is taken as 0, so the comparison does not
  // depend on what the menu gave it.
  for (const RecordedMenuItem& item : menu.items) items.emplace_back(item.text, item.text.empty() ? 0 : item.id);
  EXPECT_EQ(items, (std::vector<std::pair<std::string, unsigned>>{
                       {"&Devices...", 130}, {"", 0}, {"&About JOV300 Sound Utility", 131}, {"", 0}, {"&Quit", 4999}}));
  // The click is given in client coordinates and the menu in screen coordinates, so the point is
  // converted before the two are compared.
  Point screen{kFreeX, kFreeY};
  ClientToScreen(Rack.mainWindow, &screen);
  EXPECT_EQ(menu.owner, Rack.mainWindow);
  EXPECT_EQ(menu.x, screen.x);
  EXPECT_EQ(menu.y, screen.y);
}

TEST_F(RackMenu, ShiftF10OpensItFromTheKeyboardAndF10AloneDoesNot) {
  StartRackAndSettle();
  // F10 alone goes first, while no menu has been recorded. The second message differs only in its
  // last parameter, so the Shift bit alone decides.
  PostMessage(Rack.mainWindow, WM_SYSKEYDOWN, VK_F10, 0);
  Settle();
  EXPECT_TRUE(ui.popupMenus().empty());
  PostMessage(Rack.mainWindow, WM_SYSKEYDOWN, VK_F10, kKeyShiftDown);
  Settle();
  ASSERT_EQ(ui.popupMenus().size(), 1u);
  // A key press has no mouse position, so the menu opens at a fixed point just inside the client
  // area's corner.
  Point corner{8, 8};
  ClientToScreen(Rack.mainWindow, &corner);
  EXPECT_EQ(ui.popupMenus()[0].x, corner.x);
  EXPECT_EQ(ui.popupMenus()[0].y, corner.y);
  EXPECT_EQ(ui.popupMenus()[0].items.front().text, "&Devices...");
}

TEST_F(RackMenu, NoMenuOnAClickAreaNorFromTheLeftButton) {
  StartRackAndSettle();
  // The height is counted from the top of the Wave panel, so the point follows the panel wherever
  // it is laid out.
  RightClick(231, PanelTop(RackPanel::Wave) + 24);  // the TAPE I menu's click area
  PostMessage(Rack.mainWindow, WM_LBUTTONDOWN, 1, MakeLParam(kFreeX, kFreeY));
  Settle();
  // One check covers both clicks: the right button on the wrong spot and the left button on the
  // right spot.
  EXPECT_TRUE(ui.popupMenus().empty());
  EXPECT_TRUE(IsWindow(Rack.mainWindow));
}

TEST_F(RackMenu, QuitClosesTheRackAndAboutTellsItsVersion) {
  StartRackAndSettle();
  // About is tried first because Quit destroys the window that the next click would need.
  ui.ChooseMenuCommand(kRackAbout);
  RightClick(kFreeX, kFreeY);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].caption, "About JOV300 Sound Utility");
  // rfind with position 0 can match only at the start, so this is a prefix test. What follows the
  // prefix is left open.
  EXPECT_EQ(ui.messageBoxes()[0].text.rfind("jov300 (JOV300 Sound Utility) ", 0), 0u) << ui.messageBoxes()[0].text;
  EXPECT_NE(ui.messageBoxes()[0].text.find("GNU General Public License"), std::string::npos);

  ui.ChooseMenuCommand(kClose);
  RightClick(kFreeX, kFreeY);
  EXPECT_FALSE(IsWindow(Rack.mainWindow));
}

TEST_F(RackMenu, TheDialogSwitchesTheMixerToSoftwareAtOnceAndWritesIt) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  WriteSettings("; mine\n[Devices]\nRecordSelect=1\n");
  StartRackAndSettle();
  // The mixer has to be on the server at first, or the switch to "software" below would prove
  // nothing.
  ASSERT_EQ(MixerDeviceDescription().rfind("server ", 0), 0u) << MixerDeviceDescription();
  std::string mixerNote, outputNote;
  OpenDevices([&](WindowHandle dialog) {
    // The mixer's note has the id two after the output's. Both notes are copied out because the
    // controls are gone once the dialog has closed.
    mixerNote = DlgItemText(dialog, kDevicesOutputNote + 2);
    outputNote = DlgItemText(dialog, kDevicesOutputNote);
    // A start index of -1 searches the list from its first row, and a row that is not found comes
    // back negative.
    const LResult row = SendDlgItemMessage(dialog, kDevicesMixer, CB_FINDSTRINGEXACT, static_cast<WParam>(-1),
                                           reinterpret_cast<LParam>("software: the program's own mixer"));
    // A failed ASSERT leaves only this lambda, before OK is clicked, and the checks after
    // OpenDevices still run.
    ASSERT_GE(row, 0);
    ChooseDlgComboItem(dialog, kDevicesMixer, static_cast<int>(row));
    ClickDlgButton(dialog, IDOK);
  });
  EXPECT_EQ(mixerNote.rfind("Takes effect at once. Now: server ", 0), 0u) << mixerNote;
  // No engine yet: it opens what the file names when it is made.
  EXPECT_EQ(outputNote, "Takes effect at once for a sound server's device, else at the next start.");
  // The new key goes to the end of its section, and the comment and RecordSelect stay as they
  // were.
  EXPECT_EQ(ReadSettings(), "; mine\n[Devices]\nRecordSelect=1\nMixer=software\n");
  // Read from the running program without a restart, so the mixer itself has changed and not just
  // the file.
  EXPECT_EQ(MixerDeviceDescription(), "software");
  EXPECT_TRUE(ui.messageBoxes().empty()) << ui.messageBoxes()[0].text;  // nothing waits for later
}

TEST_F(RackMenu, AnOutputDeviceOfAnEngineThatOpensItOnceWaitsForTheNextStartAndSaysSo) {
  ManualEngine engine;  // as the ALSA and SDL outputs: their device is opened once
  StartRackAndSettle();
  std::string note;
  OpenDevices([&](WindowHandle dialog) {
    note = DlgItemText(dialog, kDevicesOutputNote);
    TypeDlgItemText(dialog, kDevicesOutput, "plughw:0,0");
    TypeDlgItemText(dialog, kDevicesInput, "  ");  // blanks are the default
    ClickDlgButton(dialog, IDOK);
  });
  EXPECT_EQ(note, "Takes effect at the next start.");
  // AudioIn is missing: the blanks count as empty, which equals the value read, so there is no
  // change to write.
  EXPECT_EQ(ReadSettings(), "[Devices]\nAudioOut=plughw:0,0\n");
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  // The box names only the device that has to wait. The untouched input is not mentioned.
  EXPECT_EQ(ui.messageBoxes()[0].text, "The output device changes at the next start.");
}

TEST_F(RackMenu, ASinkOfTheSoundServerIsTakenAtOnceAndTheMixerFollows) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  // The second sink must exist before the dialog names it, or the engine would have nothing to
  // move to.
  const std::string module = server.Pactl({"load-module", "module-null-sink", "sink_name=othersink"});
  ASSERT_FALSE(module.empty());
  // This must come before the first SharedAudioEngine call of the test, so that the variable has
  // no say in which output the engine opens.
  unsetenv("SDL_AUDIODRIVER");  // the output the program has on a desktop: the sound server
  // Starting from "server default" makes the later "server othersink" a real move.
  ASSERT_EQ(SharedAudioEngine()->BackendName().rfind("server default", 0), 0u) << SharedAudioEngine()->BackendName();
  StartRackAndSettle();
  std::string note;
  OpenDevices([&](WindowHandle dialog) {
    note = DlgItemText(dialog, kDevicesOutputNote);
    TypeDlgItemText(dialog, kDevicesOutput, "othersink");
    ClickDlgButton(dialog, IDOK);
  });
  EXPECT_EQ(note, "Takes effect at once for a sound server's device, else at the next start.");
  EXPECT_EQ(ReadSettings(), "[Devices]\nAudioOut=othersink\n");
  EXPECT_TRUE(ui.messageBoxes().empty()) << ui.messageBoxes()[0].text;
  EXPECT_EQ(SharedAudioEngine()->BackendName().rfind("server othersink", 0), 0u) << SharedAudioEngine()->BackendName();
  // Only AudioOut was written, yet the mixer's description names the new sink: the mixer goes with
  // the output.
  EXPECT_NE(MixerDeviceDescription().find("othersink"), std::string::npos) << MixerDeviceDescription();
}

TEST_F(RackMenu, ASoundFontChosenWithBrowseIsWrittenForTheNextMidiFile) {
  // A std::string cannot be made from a null pointer, so XDG_CONFIG_HOME must be set by the time
  // the test body runs.
  const std::string font = std::string(std::getenv("XDG_CONFIG_HOME")) + "/fonts/gm.sf2";
  WriteSoundFontFile(font);
  StartRackAndSettle();
  // Queued ahead like the other answers: the file dialog opens inside the Browse click and takes
  // this path.
  ui.ChooseFile(font);
  OpenDevices([](WindowHandle dialog) {
    // Browse only fills in the field. It is OK that checks and writes the path.
    ClickDlgButton(dialog, kDevicesSoundFontBrowse);
    ClickDlgButton(dialog, IDOK);
  });
  ASSERT_EQ(ui.fileDialogs().size(), 1u);
  EXPECT_EQ(ui.fileDialogs()[0].filter.front().patterns, "*.sf2");
  EXPECT_EQ(ReadSettings(), "[Devices]\nSoundFont=" + font + "\n");
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "The SoundFont changes when the next MIDI file opens.");
}

TEST_F(RackMenu, ABadSoundFontIsRefusedAndTheDialogStays) {
  WriteSettings("[Devices]\nMixer=software\n");
  StartRackAndSettle();
  int notesSeen = 0;
  OpenDevices([&](WindowHandle dialog) {
    TypeDlgItemText(dialog, kDevicesSoundFont, "/no/such/font.sf2");
    // A valid change is made beside the bad one, so the unchanged file below also shows that no
    // part of the input was saved.
    TypeDlgItemText(dialog, kDevicesOutput, "hw:3");
    ClickDlgButton(dialog, IDOK);
    ClickDlgButton(dialog, IDCANCEL);  // the dialog is still there to cancel
    // Set as the last step, so the check below proves that the answer ran to its end.
    notesSeen = 1;
  });
  EXPECT_EQ(notesSeen, 1);
  // One box for the refused OK, and none for the Cancel after it.
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].caption, "Devices");
  EXPECT_EQ(ui.messageBoxes()[0].text, "The SoundFont /no/such/font.sf2 does not exist.");
  EXPECT_EQ(ReadSettings(), "[Devices]\nMixer=software\n");
  // One dialog in all: the refusal kept it open instead of opening a second one, and it ended by
  // Cancel and not by a timeout.
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_FALSE(ui.dialogs()[0].timedOut);
}

}  // namespace
