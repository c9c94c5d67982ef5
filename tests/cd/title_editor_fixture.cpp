// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cd/title_editor_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cd/cd_player.h"
#include "cd/cd_text_suggestions.h"
#include "cd/disc_title_file.h"
#include "cd/title_editors.h"
#include "cd/title_work_buffer.h"
#include "platform/profile/profile.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "rack/rack_state.h"

namespace {

// Runs the program list editor without a real disc or rack. InsertDisc fills the player state
// directly, FakeLength answers the track length query from the list kept here, and a small main
// window records the commands sent to it. Both variables are file-wide because the callbacks are
// plain functions that cannot reach the fixture's members. SetUp puts the shared state back before
// each test, and the click and typing helpers pump messages so that their effects are complete on
// return.
std::vector<RowLength> lengths;
// Command ids in order of arrival, emptied by SetUp only, so several editor runs in one test add
// up.
std::vector<unsigned> mainCommands;

RowLength FakeLength(int track) {
  // Tracks count from 1, so track 1 reads element 0; a number outside the disc gives a default
  // length.
  return track >= 1 && track <= static_cast<int>(lengths.size()) ? lengths[static_cast<std::size_t>(track - 1)]
                                                                 : RowLength{};
}

LResult MainProcedure(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  // The low word of wParam holds the command id.
  if (message == WM_COMMAND) mainCommands.push_back(LowWord(wParam));
  return DefWindowProc(window, message, wParam, lParam);
}

WindowHandle MakeMainWindow() {
  // A static, so the class is registered once however many tests make a window. A failure gives a
  // null window, which SetUp catches.
  static const bool registered = [] {
    WindowClass windowClass;
    windowClass.procedure = &MainProcedure;
    windowClass.className = "TitleEditorTestMain";
    return RegisterClass(windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowEx(0, "TitleEditorTestMain", "Title editor test", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 80, 300,
                        200, nullptr, 0, nullptr);
}

}  // namespace

void TitleEditorTest::SetUp() {
  ResetCdPlayer();
  ForgetCdTextSuggestions();
  SetWorkBufferLimit(0);
  SetTrackLengthQuery(FakeLength);
  // With an error code passed, a failed removal does not throw.
  std::error_code ignored;
  std::filesystem::remove_all(TitleFilePath(), ignored);
  mainCommands.clear();
  Rack.mainWindow = MakeMainWindow();
  ASSERT_NE(Rack.mainWindow, nullptr);
}

void TitleEditorTest::TearDown() {
  // Messages still queued are handled while the window exists.
  PumpMessages();
  DestroyWindow(Rack.mainWindow);
  Rack.mainWindow = nullptr;
  SetTrackLengthQuery(nullptr);
  SetWorkBufferLimit(0);
  std::error_code ignored;
  std::filesystem::remove_all(TitleFilePath(), ignored);
}

// Writes over the disc's identity, lengths and normal order, but leaves the program order and data
// track marks as they were.
void TitleEditorTest::InsertDisc(const std::vector<RowLength>& trackLengths, const char* id) {
  lengths = trackLengths;
  Cd.discReady = 1;
  Cd.trackCount = static_cast<int>(trackLengths.size());
  std::snprintf(Cd.discId, sizeof Cd.discId, "%s", id);
  // Known means the title file's track count for this id agrees, so a test must write the file
  // before it calls this.
  Cd.discKnown = ReadTitleTrackCount(id) == Cd.trackCount ? 1 : 0;
  for (int track = 1; track <= Cd.trackCount; ++track) Cd.normalOrder[track - 1] = track;
  Cd.normalOrder[Cd.trackCount] = -1;
}

std::string TitleEditorTest::TitleFilePath() const {
  char directory[4096] = "";
  GetWindowsDirectory(directory, sizeof directory);
  return std::string(directory) + "/" + kDiscTitleFileName;
}

void TitleEditorTest::WriteTitleFile(const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(TitleFilePath()).parent_path());
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // caller goes on.
  std::ofstream(TitleFilePath(), std::ios::binary) << text;
}

std::string TitleEditorTest::TitleFileText() const {
  std::ifstream in(TitleFilePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TitleEditorTest::Stored(const char* key, const char* id) {
  std::vector<char> value(1 << 16);
  // The fallback text tells a missing key from one stored empty.
  GetPrivateProfileString(id, key, "<none>", value.data(), static_cast<unsigned>(value.size()), kDiscTitleFileName);
  return value.data();
}

void TitleEditorTest::RunEditor(std::function<void(WindowHandle)> answer) {
  // The answer is registered first, because the editor's dialog is opened and closed within the
  // next call.
  ui.AnswerDialog(kProgramListDialog, std::move(answer));
  RunProgramListEditor(Rack.mainWindow);
}

void TitleEditorTest::Click(WindowHandle dialog, unsigned button) {
  EXPECT_TRUE(ClickDlgButton(dialog, button)) << "button " << button;
  PumpMessages();
}

void TitleEditorTest::ClickRow(WindowHandle dialog, unsigned list, int row) {
  EXPECT_TRUE(ClickDlgListItem(dialog, list, row));
  PumpMessages();
}

void TitleEditorTest::DoubleClickRow(WindowHandle dialog, unsigned list, int row) {
  EXPECT_TRUE(DoubleClickDlgListItem(dialog, list, row));
  PumpMessages();
}

void TitleEditorTest::Type(WindowHandle dialog, unsigned field, const std::string& text) {
  EXPECT_TRUE(TypeDlgItemText(dialog, field, text.c_str()));
  PumpMessages();
}

std::vector<std::string> TitleEditorTest::Rows(WindowHandle dialog, unsigned list) {
  std::vector<std::string> rows;
  const LResult count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
  for (LResult i = 0; i < count; ++i) {
    const LResult length = SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, static_cast<WParam>(i), 0);
    // One more than the reported length, for the terminating zero.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    TextBuffer buffer{text.data(), static_cast<int>(text.size())};
    SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WParam>(i), reinterpret_cast<LParam>(&buffer));
    rows.emplace_back(text.data());
  }
  return rows;
}

std::vector<int> TitleEditorTest::SelectedRows(WindowHandle dialog, unsigned list) {
  std::vector<int> rows;
  const LResult count = SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0);
  for (LResult i = 0; i < count; ++i) {
    // Above zero means selected; the error result is negative and must not count.
    if (SendDlgItemMessage(dialog, list, LB_GETSEL, static_cast<WParam>(i), 0) > 0) rows.push_back(static_cast<int>(i));
  }
  return rows;
}

int TitleEditorTest::Caret(WindowHandle dialog, unsigned list) {
  return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCARETINDEX, 0, 0));
}

std::string TitleEditorTest::Text(WindowHandle dialog, unsigned item) {
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLength(GetDlgItem(dialog, item))) + 1);
  GetDlgItemText(dialog, item, text.data(), static_cast<int>(text.size()));
  return text.data();
}

std::vector<int> TitleEditorTest::ProgramOrder() {
  std::vector<int> entries;
  // Relies on the -1 end mark, which SetProgramOrder writes even for an empty list.
  for (const int* entry = Cd.programOrder; *entry != -1; ++entry) entries.push_back(*entry);
  return entries;
}

void TitleEditorTest::SetProgramOrder(const std::vector<int>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) Cd.programOrder[i] = entries[i];
  // Takes one slot beyond the entries, so the order needs room for them and the mark.
  Cd.programOrder[entries.size()] = -1;
}

std::vector<unsigned> TitleEditorTest::MainWindowCommands() {
  // A posted command is recorded only once the queue has run.
  PumpMessages();
  return mainCommands;
}
