// SPDX-License-Identifier: GPL-3.0-or-later
// Open and save file dialogs: the rules of a chosen name, the driver's
// answers, the real Qt dialog with its overwrite prompt, and the dialog made
// from the program's template with a hook.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/ui_driver.h"
#include "tests/support/recording_ui_driver.h"
#include "tests/window_dialogs/dialog_test_support.h"

namespace {

// Tests file choosing at four depths: the rules for storing a chosen name, a driver answering in
// place of a dialog, the real Qt dialog, and a dialog built from a template with a hook. Each
// works on an OpenFileName record whose buffers belong to the caller; success writes the path and
// offsets into it, and failure returns false with the reason in CommDlgExtendedError. The Qt
// dialogs block, so timers set up beforehand act on them from inside their loop. Templated dialogs
// are worked by a driver callback, while the hook leaves its findings in the global hookLog.
const char kWaveFilter[] = "Wave Files(*.wav)\0*.wav\0\0";
// A filter is a run of description and pattern pairs, each string closed by a NUL and the list by
// an empty string. Semicolons part the patterns of one entry, and filterIndex counts entries from
// 1, so 2 means All(*.*) here.
const char kMidiFilter[] = "MIDI Files(*.mid; *.rmi)\0*.mid;*.rmi\0All(*.*)\0*.*\0\0";

void Touch(const QString& path) {
  QFile file(path);
  // A failed ASSERT leaves only this helper; the calling test carries on with the failure
  // recorded.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("RIFF");
}

TEST(FileDialogResultTest, ChosenNamesFollowTheDialogsRules) {
  struct Case {
    const char* chosen;
    const char* extension;
    unsigned size;
    bool ok;
    const char* stored;
    unsigned fileOffset;
    unsigned extensionOffset;
    unsigned error;
  };
  // In "/music/take1" the name starts at offset 7. Adding ".wav" puts the dot at 12 and the
  // extension at 13, and makes 16 characters, which with the closing NUL need 17 bytes: a size of
  // 17 passes and 16 fails. An extension offset of 0 stands for a name without one.
  static const Case kCases[] = {
      {"/music/take1", "wav", 128, true, "/music/take1.wav", 7, 13, CDERR_NONE},
      {"/music/take1.WAV", "wav", 128, true, "/music/take1.WAV", 7, 13, CDERR_NONE},
      {"/music/song.mp3", "wav", 128, true, "/music/song.mp3", 7, 12, CDERR_NONE},
      {"/music.d/take1", "wav", 128, true, "/music.d/take1.wav", 9, 15,
       CDERR_NONE},  // the folder's dot is not the name's
      {"/music/take1", nullptr, 128, true, "/music/take1", 7, 0, CDERR_NONE},
      {"/music/take1", "wav", 17, true, "/music/take1.wav", 7, 13, CDERR_NONE},  // exactly fits
      {"/music/take1", "wav", 16, false, "", 0, 0, FNERR_BUFFERTOOSMALL},
      {"/music/", "wav", 128, false, "", 0, 0, FNERR_INVALIDFILENAME},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.chosen);
    // Starts with a name in it, so the failing cases show that the buffer is emptied and not left
    // as it was.
    char file[128] = "UNTITLED.WAV";
    OpenFileName ofn;
    ofn.file = file;
    // The record may claim less than the array holds, which lets one array serve the cases of 16
    // and 17 bytes.
    ofn.fileSize = c.size;
    ofn.defaultExtension = c.extension;
    // The 2 is the filter chosen in the dialog, and on success it must turn up in filterIndex.
    EXPECT_EQ(StoreFileDialogResult(&ofn, c.chosen, 2), c.ok);
    EXPECT_STREQ(file, c.stored);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    if (c.ok) {
      EXPECT_EQ(ofn.fileOffset, c.fileOffset);
      EXPECT_EQ(ofn.extensionOffset, c.extensionOffset);
      EXPECT_EQ(ofn.filterIndex, 2u);
    }
  }
  EXPECT_NE(std::strlen(CommDlgErrorText(FNERR_BUFFERTOOSMALL)), 0u);
}

TEST(FileDialogDriverTest, TheDriverSeesTheRecordAndItsChoiceIsStored) {
  RecordingUiDriver driver;
  char file[128] = "UNTITLED.WAV";
  OpenFileName ofn;
  ofn.filter = kWaveFilter;
  ofn.filterIndex = 1;
  ofn.file = file;
  ofn.fileSize = sizeof file;
  ofn.defaultExtension = "wav";
  ofn.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
  driver.ChooseFile("/home/user/take1");
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_STREQ(file, "/home/user/take1.wav");
  // "/home/user/" is 11 characters long, so the name begins at offset 11.
  EXPECT_EQ(ofn.fileOffset, 11u);

  ASSERT_EQ(driver.fileDialogs().size(), 1u);
  const RecordedFileDialog& seen = driver.fileDialogs()[0];
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.initialFile, "UNTITLED.WAV");
  EXPECT_EQ(seen.fileSize, 128u);
  EXPECT_EQ(seen.defaultExtension, "wav");
  // The three flags set above joined together: 0x8000, 0x4 and 0x2.
  EXPECT_EQ(seen.flags, 0x8006u);
  ASSERT_EQ(seen.filter.size(), 1u);
  EXPECT_EQ(seen.filter[0].description, "Wave Files(*.wav)");
  EXPECT_EQ(seen.filter[0].patterns, "*.wav");

  driver.CancelFileDialog();
  EXPECT_FALSE(GetOpenFileName(&ofn));
  // Cancelling also returns false, so the error code is what tells it from a real failure.
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NONE);
  char small[8] = "";
  ofn.file = small;
  ofn.fileSize = sizeof small;
  // The driver's choice goes through the same storing rules, so a path too long for 8 bytes fails
  // even though a file was chosen.
  driver.ChooseFile("/home/user/a-long-name.wav");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_STREQ(small, "");

  OpenFileName broken;  // no file buffer
  EXPECT_FALSE(GetOpenFileName(&broken));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
  // The save, the cancelled open and the open with the small buffer make three. The record without
  // a buffer was refused before the driver was asked.
  EXPECT_EQ(driver.fileDialogs().size(), 3u);
}

class RealFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_test::EnsureQt();
    // With a driver installed the request would go to it and no Qt dialog would open.
    ASSERT_EQ(GetUiDriver(), nullptr);
    ASSERT_TRUE(folder.isValid());
    watcher.setInterval(20);
  }
  // Runs step on the modal widget of that type (repeatedly, until it returns true).
  template <typename Widget>
  void WhenShown(std::function<bool(Widget*)> step) {
    QObject::connect(&watcher, &QTimer::timeout, [this, step] {
      // The count covers the whole test: 250 ticks of 20 ms are about five seconds, after which
      // the modal window is closed so that the blocked call can return.
      if (++tries > 250) {
        watcher.stop();
        if (QWidget* stuck = QApplication::activeModalWidget(); stuck != nullptr) {
          stuck->close();
        }
        return;
      }
      // The watcher stops only after step returns true, so it keeps ticking while step itself
      // blocks, for instance in an accept that opens a message box. A modal window of another type
      // fails the cast and is passed over until the wanted one is active again.
      if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget()); widget != nullptr && step(widget)) {
        watcher.disconnect();
        watcher.stop();
      }
    });
    watcher.start();
  }
  QTemporaryDir folder;
  QTimer watcher;
  int tries = 0;
  dialog_test::ModalGuard guard;
};

TEST_F(RealFileDialogTest, OpenShowsTheFolderAndTypesAndReturnsTheChosenPath) {
  Touch(folder.filePath("a.wav"));
  Touch(folder.filePath("c.mid"));
  const std::string start = folder.path().toStdString();
  char file[280] = "";
  OpenFileName ofn;
  ofn.filter = kMidiFilter;
  // Starts on the second entry, so that the switch to the first one below can be seen in the
  // returned index.
  ofn.filterIndex = 2;
  ofn.file = file;
  ofn.fileSize = sizeof file;
  ofn.initialDirectory = start.c_str();
  ofn.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
  QString title;
  QStringList filters;
  QString selectedFilter;
  QString shownFolder;
  // Asks for any QWidget and not a QFileDialog, since the message box has to reach this step as
  // well.
  WhenShown<QWidget>([&](QWidget* modal) {
    // A choice accepted before Qt knows the folder gets a "file not found"
    // box, which is closed and the choice made again.
    if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr) {
      box->accept();
      return false;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      return false;
    }
    // An empty title marks the first visit. It only notes what the dialog shows and switches the
    // filter; the file is chosen on a later tick.
    if (title.isEmpty()) {
      title = dialog->windowTitle();
      filters = dialog->nameFilters();
      selectedFilter = dialog->selectedNameFilter();
      shownFolder = dialog->directory().absolutePath();
      dialog->selectNameFilter(filters.value(0));
      return false;
    }
    // Typed as a user would: selectFile leaves a focused name field alone.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) {
      return false;
    }
    name->setText(folder.filePath("c.mid"));
    // The cast is needed because accept is protected in QFileDialog but public in QDialog.
    static_cast<QDialog*>(dialog)->accept();
    // A dialog still visible has refused the name, so returning false has the next tick try again.
    return !dialog->isVisible();
  });
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(title, "Open");
  // Qt takes its patterns from the last parentheses, parted by spaces, so "*.mid;*.rmi" is
  // appended to the description as "(*.mid *.rmi)".
  EXPECT_EQ(filters, (QStringList{"MIDI Files(*.mid; *.rmi) (*.mid *.rmi)", "All(*.*) (*.*)"}));
  EXPECT_EQ(selectedFilter, "All(*.*)");  // shown by its description
  EXPECT_EQ(shownFolder, folder.path());
  EXPECT_EQ(std::string(file), folder.filePath("c.mid").toStdString());
  // One more than the folder's length, for the slash before the name.
  EXPECT_EQ(ofn.fileOffset, static_cast<unsigned>(folder.path().size() + 1));
  EXPECT_EQ(ofn.filterIndex, 1u);
}

TEST_F(RealFileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacingAFile) {
  Touch(folder.filePath("take.wav"));
  // Only take.wav exists. The question can come up only if the extension is added before the check
  // for an existing file.
  char file[280] = "take";
  const std::string start = folder.path().toStdString();
  OpenFileName ofn;
  ofn.filter = kWaveFilter;
  ofn.file = file;
  ofn.fileSize = sizeof file;
  ofn.initialDirectory = start.c_str();
  ofn.defaultExtension = "wav";
  ofn.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
  bool asked = false;
  QString question;
  QTimer answerer;
  answerer.setInterval(20);
  // A second timer answers the question, because the step that accepts the file dialog is still
  // blocked inside accept while the box is open.
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr) {
      asked = true;
      question = box->text();
      box->button(QMessageBox::Yes) != nullptr ? box->button(QMessageBox::Yes)->click() : box->accept();
      answerer.stop();
    }
  });
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save As");
    // Has to start before accept, which does not return until the box has been answered.
    answerer.start();
    static_cast<QDialog*>(dialog)->accept();  // the name "take" is already in the field
    return true;
  });
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(question.contains("take.wav")) << question.toStdString();
  EXPECT_EQ(std::string(file), folder.filePath("take.wav").toStdString());
}

TEST_F(RealFileDialogTest, CancelReturnsFalseWithNoError) {
  // An empty buffer is a valid start: the dialog opens with no name proposed.
  char file[64] = "";
  OpenFileName ofn;
  ofn.file = file;
  ofn.fileSize = sizeof file;
  WhenShown<QFileDialog>([](QFileDialog* dialog) {
    dialog->reject();
    return true;
  });
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NONE);
}

// ---- the dialog made from the program's template ----

constexpr unsigned kAdd = 1036;

// The kFileDialog ids mark the controls that the platform fills and listens to, while kAdd belongs
// to the program and means something only to the hook. The file name field is hidden and disabled,
// so a file is picked from the list.
const DialogItem kPickerItems[] = {
    {DialogItemKind::Static, kFileDialogFolderText, "", 9, 3, 160, 9, 0},
    {DialogItemKind::ListBox, kFileDialogFolderList, "", 9, 16, 75, 68, LBS_NOTIFY | DS_TABSTOP},
    {DialogItemKind::ListBox, kFileDialogFileList, "", 88, 16, 85, 68, LBS_NOTIFY | LBS_SORT | DS_TABSTOP},
    {DialogItemKind::ComboBox, kFileDialogTypes, "", 88, 90, 86, 36, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::ComboBox, kFileDialogDrives, "", 9, 90, 74, 68, CBS_DROPDOWNLIST | DS_TABSTOP},
    {DialogItemKind::Edit, kFileDialogFileName, "", 180, 90, 50, 12, DS_HIDDEN | DS_DISABLED},
    {DialogItemKind::PushButton, kAdd, "&Add->", 181, 13, 39, 14, DS_TABSTOP},
    {DialogItemKind::DefPushButton, 1, "OK", 26, 110, 50, 14, DS_TABSTOP},
    {DialogItemKind::PushButton, 2, "Cancel", 111, 110, 50, 14, DS_TABSTOP},
};
const DialogTemplate kPicker = {
    91536, "Open", "Helv", 8, 0, 0, 240, 130, true, kPickerItems, sizeof kPickerItems / sizeof kPickerItems[0]};

constexpr unsigned kInspect = 5000;  // a command the tests post to look after the queue ran

// The hook is passed as a plain function pointer and cannot capture a test's locals, so what it
// learns and what it should run go through this record.
struct HookLog {
  LParam initParam = 0;
  std::vector<unsigned> commands;
  std::function<void(WindowHandle)> onInspect;
};
HookLog hookLog;

// Sees messages ahead of the platform, and a non-zero return keeps them from it. kAdd and kInspect
// both finish by posting IDABORT, which closes the dialog without a file; other commands are noted
// and passed on.
std::intptr_t Hook(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    // On WM_INITDIALOG lParam is the address of the caller's OpenFileName.
    hookLog.initParam = lParam;
    return 1;
  }
  if (message == WM_COMMAND) {
    hookLog.commands.push_back(LowWord(wParam));
    if (LowWord(wParam) == kAdd) {
      // Posted so that handling of the click is over before the dialog is told to end.
      PostMessage(dialog, WM_COMMAND, IDABORT, 0);
      return 1;
    }
    if (LowWord(wParam) == kInspect) {
      if (hookLog.onInspect) {
        hookLog.onInspect(dialog);
      }
      PostMessage(dialog, WM_COMMAND, IDABORT, 0);
      return 1;
    }
  }
  return 0;
}

std::vector<std::string> ListRows(WindowHandle dialog, unsigned id) {
  std::vector<std::string> rows;
  for (LResult i = 0; i < SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0); ++i) {
    char text[256];
    // LB_GETTEXT here takes a TextBuffer with the address and size together, so the row is written
    // within the bounds of text.
    TextBuffer buffer{text, sizeof text};
    SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WParam>(i), reinterpret_cast<LParam>(&buffer));
    rows.push_back(text);
  }
  return rows;
}

class TemplatedFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hookLog = HookLog{};
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir("sub");
    // The capital extension tests that patterns ignore letter case, and c.mid must be left out by
    // the wave filter.
    Touch(folder.filePath("b.WAV"));
    Touch(folder.filePath("a.wav"));
    Touch(folder.filePath("c.mid"));
    // The canonical path is used because the temporary folder may be reached through a link, and
    // the tests compare paths as text. The string is a member since the record keeps only a
    // pointer to its characters.
    start = QDir(folder.path()).canonicalPath().toStdString();
    ofn.filter = kWaveFilter;
    ofn.file = file;
    ofn.fileSize = sizeof file;
    ofn.initialDirectory = start.c_str();
    ofn.flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    ofn.dialogTemplate = &kPicker;
    ofn.hook = &Hook;
  }
  QTemporaryDir folder;
  std::string start;
  char file[128] = "";
  OpenFileName ofn;
  RecordingUiDriver driver;
};

TEST_F(TemplatedFileDialogTest, ThePlatformFillsItsControlsAndADoubleClickChoosesAFile) {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  LResult caret = -1;
  std::string folderText;
  driver.AnswerNextDialog([&](WindowHandle dialog) {
    files = ListRows(dialog, kFileDialogFileList);
    folders = ListRows(dialog, kFileDialogFolderList);
    caret = SendDlgItemMessage(dialog, kFileDialogFolderList, LB_GETCARETINDEX, 0, 0);
    char text[256];
    GetDlgItemText(dialog, kFileDialogFolderText, text, sizeof text);
    folderText = text;
    // Rows count from 0 and the list is sorted, so 1 is b.WAV.
    DoubleClickDlgListItem(dialog, kFileDialogFileList, 1);
  });
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(hookLog.initParam, reinterpret_cast<LParam>(&ofn));
  EXPECT_EQ(files, (std::vector<std::string>{"a.wav", "b.WAV"}));  // the type's pattern, letter case aside
  // At least the root, one folder of the temporary path and "sub".
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders.front(), "/");
  EXPECT_EQ(folders.back(), "sub");
  // Joining the entries up to the caret gives the folder shown.
  std::string joined;
  for (LResult i = 0; i <= caret; ++i) {
    // The root entry already ends in a slash, so none is added after it: "/", "tmp" and "x" with
    // the caret at 2 give "/tmp/x". Entries past the caret are subfolders and stay out.
    if (!joined.empty() && joined.back() != '/') {
      joined += '/';
    }
    joined += folders[static_cast<std::size_t>(i)];
  }
  EXPECT_EQ(joined, start);
  EXPECT_EQ(folderText, start);
  EXPECT_EQ(std::string(file), start + "/b.WAV");
  EXPECT_EQ(ofn.fileOffset, static_cast<unsigned>(start.size() + 1));
}

TEST_F(TemplatedFileDialogTest, TheHookTakesItsCommandsFirstAndIdAbortEndsWithNoFile) {
  driver.AnswerNextDialog([](WindowHandle dialog) {
    // Selecting with a single click must not choose the file, which the check for no IDOK confirms
    // at the end.
    ClickDlgListItem(dialog, kFileDialogFileList, 0);
    ClickDlgButton(dialog, kAdd);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NONE);
  EXPECT_STREQ(file, "");
  const auto& commands = hookLog.commands;
  const auto add = std::find(commands.begin(), commands.end(), kAdd);
  const auto abort = std::find(commands.begin(), commands.end(), static_cast<unsigned>(IDABORT));
  ASSERT_NE(add, commands.end());
  ASSERT_NE(abort, commands.end());
  // The hook posts IDABORT while it handles kAdd, so the log must hold them in this order.
  EXPECT_LT(add, abort);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), static_cast<unsigned>(IDOK)), 0);
}

TEST_F(TemplatedFileDialogTest, ADoubleClickOnAFolderOpensItAndTheTypeChoiceRefilters) {
  Touch(folder.filePath("sub/inner.wav"));
  Touch(folder.filePath("sub/inner.mid"));
  std::vector<std::string> filesInSub;
  std::string folderText;
  // Runs inside the hook when kInspect arrives, and the hook then ends the dialog itself, which is
  // why the call below returns false.
  hookLog.onInspect = [&](WindowHandle dialog) {
    filesInSub = ListRows(dialog, kFileDialogFileList);
    char text[256];
    GetDlgItemText(dialog, kFileDialogFolderText, text, sizeof text);
    folderText = text;
  };
  // The fixture's filter has a single entry; a second type is needed to switch to. Combo rows
  // count from 0, so row 1 is the MIDI entry.
  ofn.filter = "Wave Files(*.wav)\0*.wav\0MIDI Files(*.mid; *.rmi)\0*.mid;*.rmi\0\0";
  driver.AnswerNextDialog([](WindowHandle dialog) {
    const std::vector<std::string> folders = ListRows(dialog, kFileDialogFolderList);
    // Subfolders follow the folders on the path, and "sub" is the only one, so it is the last row.
    DoubleClickDlgListItem(dialog, kFileDialogFolderList, static_cast<int>(folders.size()) - 1);
    // Posted after the double click's notice, so it runs once the folder is open.
    ChooseDlgComboItem(dialog, kFileDialogTypes, 1);
    PostMessage(dialog, WM_COMMAND, kInspect, 0);
  });
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(folderText, start + "/sub");
  // inner.wav is missing because both steps took effect: the list shows the new folder through the
  // new type.
  EXPECT_EQ(filesInSub, (std::vector<std::string>{"inner.mid"}));
}

TEST_F(TemplatedFileDialogTest, AMissingTemplateOrHookIsAnError) {
  ofn.dialogTemplate = nullptr;
  // With no template pointer the id is looked up instead, and no template goes with this one.
  ofn.templateId = 0xFFFF;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NOTEMPLATE);
  ofn.dialogTemplate = &kPicker;
  // The flags from SetUp still ask for a hook, so a null one is an error and not a dialog without
  // a hook.
  ofn.hook = nullptr;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
  // A hook with the standard dialog would never be called.
  ofn.hook = &Hook;
  ofn.flags = OFN_ENABLEHOOK;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_NOTEMPLATE);
  // Every one of these calls failed before a dialog of either kind reached the driver.
  EXPECT_TRUE(driver.dialogs().empty());
  EXPECT_TRUE(driver.fileDialogs().empty());
}

}  // namespace
