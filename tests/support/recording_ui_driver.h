// SPDX-License-Identifier: GPL-3.0-or-later
// A UiDriver for tests: it records every message box, popup menu, file dialog
// and template dialog the code under test opens, and answers each from a
// script the test gives beforehand.
//
// Unscripted answers: a message box gets its default button (as Enter would),
// a popup menu no choice, a file dialog Cancel, a template dialog Escape. A
// dialog still open after the time limit fails the test (ADD_FAILURE) and is
// cancelled, so a test never hangs.
//
// Making one installs it; destroying it puts back the driver installed before.
//
// Thread: UI thread only.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window/ui_driver.h"

struct RecordedMessageBox {
  WindowHandle owner = nullptr;
  std::string text;
  std::string caption;
  unsigned flags = 0;
  int answer = 0;
};

struct RecordedMenuItem {
  std::string text;    // with its "&"; empty for a separator
  unsigned id = 0;     // kNoMenuItem for a popup
  unsigned state = 0;  // GetMenuState's bits
};

struct RecordedPopupMenu {
  WindowHandle owner = nullptr;
  int x = 0;
  int y = 0;
  std::vector<RecordedMenuItem> items;
  unsigned answer = 0;
};

struct FilterPair {
  std::string description;
  std::string patterns;
};

struct RecordedFileDialog {
  bool save = false;
  WindowHandle owner = nullptr;
  std::vector<FilterPair> filter;
  unsigned filterIndex = 0;
  std::string initialFile;
  unsigned fileSize = 0;
  std::string initialDirectory;
  std::string title;
  std::string defaultExtension;
  unsigned flags = 0;
  bool answered = false;  // a path was given (and stored)
};

struct RecordedDialog {
  WindowHandle dialog = nullptr;
  unsigned templateId = 0;
  std::string title;
  bool timedOut = false;
};

class RecordingUiDriver : public UiDriver {
 public:
  using DialogAnswer = std::function<void(WindowHandle dialog)>;

  RecordingUiDriver();
  ~RecordingUiDriver() override;
  RecordingUiDriver(const RecordingUiDriver&) = delete;
  RecordingUiDriver& operator=(const RecordingUiDriver&) = delete;

  // ---- scripts (first in, first out) ----
  void AnswerMessageBox(int answer) { messageBoxAnswers_.push_back(answer); }
  void ChooseMenuCommand(unsigned command) { menuAnswers_.push_back(command); }
  // The user picks this path (the dialog's rules apply: default extension, buffer size).
  void ChooseFile(const std::string& path, unsigned filterIndex = 1) {
    fileAnswers_.push_back(FileAnswer{true, path, filterIndex});
  }
  void CancelFileDialog() { fileAnswers_.push_back(FileAnswer{false, {}, 0}); }
  // Answers the next template dialog, whichever it is.
  void AnswerNextDialog(DialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }
  // Answers every dialog of that template that no queued answer takes.
  void AnswerDialog(unsigned templateId, DialogAnswer answer) { dialogsById_[templateId] = std::move(answer); }
  void SetDialogTimeoutMs(int ms) { timeoutMs_ = ms; }

  // ---- what happened ----
  const std::vector<RecordedMessageBox>& messageBoxes() const { return messageBoxes_; }
  const std::vector<RecordedPopupMenu>& popupMenus() const { return popupMenus_; }
  const std::vector<RecordedFileDialog>& fileDialogs() const { return fileDialogs_; }
  const std::vector<RecordedDialog>& dialogs() const { return dialogs_; }

  // ---- UiDriver ----
  int OnMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) override;
  unsigned OnPopupMenu(MenuHandle popup, int x, int y, WindowHandle owner) override;
  bool OnFileDialog(bool save, OpenFileName* ofn) override;
  void OnDialogShown(WindowHandle dialog) override;
  int DialogTimeoutMs() const override { return timeoutMs_; }
  void OnDialogTimeout(WindowHandle dialog) override;

 private:
  struct FileAnswer {
    bool choose;
    std::string path;
    unsigned filterIndex;
  };

  UiDriver* previous_ = nullptr;
  int timeoutMs_ = 5000;
  std::deque<int> messageBoxAnswers_;
  std::deque<unsigned> menuAnswers_;
  std::deque<FileAnswer> fileAnswers_;
  std::deque<DialogAnswer> dialogAnswers_;
  std::map<unsigned, DialogAnswer> dialogsById_;
  std::vector<RecordedMessageBox> messageBoxes_;
  std::vector<RecordedPopupMenu> popupMenus_;
  std::vector<RecordedFileDialog> fileDialogs_;
  std::vector<RecordedDialog> dialogs_;
};

// The answer Enter gives a message box: its default button.
int DefaultMessageBoxAnswer(unsigned flags);
