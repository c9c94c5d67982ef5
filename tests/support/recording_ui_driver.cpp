// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recording_ui_driver.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/dialog.h"
#include "platform/window/message_box.h"

namespace {

// Stands in for the user at message boxes, popup menus, file dialogs and dialogs: each handler
// records what was shown and returns an answer. Answers queued by the test are used up in order,
// one per window, and an empty queue falls back to a default such as the box's default button or
// Escape. Strings are copied into the records, with null stored as empty text, so they can be
// checked after the window has gone.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// Splits a list of null-terminated strings that ends with an empty one: "Text\0*.txt\0\0" gives
// one pair, "Text" and "*.txt".
std::vector<FilterPair> FilterPairs(const char* filter) {
  std::vector<FilterPair> pairs;
  if (filter == nullptr) {
    return pairs;
  }
  const char* p = filter;
  while (*p != '\0') {
    FilterPair pair;
    pair.description = p;
    p += std::strlen(p) + 1;
    pair.patterns = p;
    // A last description without patterns leaves p on the final null; not stepping over it lets
    // the loop end inside the buffer.
    p += std::strlen(p) + (*p != '\0' ? 1 : 0);
    pairs.push_back(pair);
  }
  return pairs;
}

std::string WindowTitle(WindowHandle window) {
  // The extra character is room for the terminator; the resize then cuts the string to the length
  // really copied.
  std::string title(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  title.resize(static_cast<std::size_t>(GetWindowText(window, title.data(), static_cast<int>(title.size()))));
  return title;
}

}  // namespace

int DefaultMessageBoxAnswer(unsigned flags) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},         // MB_OK
      {IDOK, IDCANCEL, 0},  // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},
      {IDYES, IDNO, 0},
      {IDRETRY, IDCANCEL, 0},
  };
  const unsigned type = flags & MB_TYPEMASK;
  const int* buttons = kButtons[type < 6 ? type : 0];
  // The default button sits in bits 8 and up: MB_YESNOCANCEL with MB_DEFBUTTON2 gives 0x100 >> 8 =
  // 1, so IDNO. A default beyond the buttons present, such as the third of MB_YESNO, falls back to
  // the first.
  const unsigned index = (flags & MB_DEFMASK) >> 8;
  return index < 3 && buttons[index] != 0 ? buttons[index] : buttons[0];
}

RecordingUiDriver::RecordingUiDriver() { previous_ = SetUiDriver(this); }

RecordingUiDriver::~RecordingUiDriver() { SetUiDriver(previous_); }

int RecordingUiDriver::OnMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
  int answer = DefaultMessageBoxAnswer(flags);
  if (!messageBoxAnswers_.empty()) {
    answer = messageBoxAnswers_.front();
    messageBoxAnswers_.pop_front();
  }
  messageBoxes_.push_back(RecordedMessageBox{owner, Text(text), Text(caption), flags, answer});
  return answer;
}

unsigned RecordingUiDriver::OnPopupMenu(MenuHandle popup, int x, int y, WindowHandle owner) {
  RecordedPopupMenu record;
  record.owner = owner;
  record.x = x;
  record.y = y;
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    RecordedMenuItem item;
    item.id = GetMenuItemID(popup, i);
    item.state = GetMenuState(popup, static_cast<unsigned>(i), MF_BYPOSITION);
    // The call without a buffer only measures the text; the second one fetches it.
    const int length = GetMenuString(popup, static_cast<unsigned>(i), nullptr, 0, MF_BYPOSITION);
    item.text.assign(static_cast<std::size_t>(length) + 1, '\0');
    item.text.resize(static_cast<std::size_t>(
        GetMenuString(popup, static_cast<unsigned>(i), item.text.data(), length + 1, MF_BYPOSITION)));
    record.items.push_back(item);
  }
  if (!menuAnswers_.empty()) {
    record.answer = menuAnswers_.front();
    menuAnswers_.pop_front();
  }
  popupMenus_.push_back(record);
  return record.answer;
}

bool RecordingUiDriver::OnFileDialog(bool save, OpenFileName* ofn) {
  // The request is copied before an answer is stored, because storing writes the result into the
  // same structure.
  RecordedFileDialog record;
  record.save = save;
  record.owner = ofn->owner;
  record.filter = FilterPairs(ofn->filter);
  record.filterIndex = ofn->filterIndex;
  record.initialFile = Text(ofn->file);
  record.fileSize = ofn->fileSize;
  record.initialDirectory = Text(ofn->initialDirectory);
  record.title = Text(ofn->title);
  record.defaultExtension = Text(ofn->defaultExtension);
  record.flags = ofn->flags;
  bool chosen = false;
  if (!fileAnswers_.empty()) {
    const FileAnswer answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    // An answer with choose unset acts as a cancel and leaves ofn alone.
    chosen = answer.choose && StoreFileDialogResult(ofn, answer.path.c_str(), answer.filterIndex);
  }
  record.answered = chosen;
  fileDialogs_.push_back(record);
  return chosen;
}

void RecordingUiDriver::OnDialogShown(WindowHandle dialog) {
  dialogs_.push_back(RecordedDialog{dialog, GetDialogTemplateId(dialog), WindowTitle(dialog), false});
  if (!dialogAnswers_.empty()) {
    // The answer leaves the queue before it runs, so a dialog opened from inside it gets the next
    // answer and not the same one again. Queued answers come before those registered by template
    // id.
    DialogAnswer answer = std::move(dialogAnswers_.front());
    dialogAnswers_.pop_front();
    answer(dialog);
    return;
  }
  if (const auto byId = dialogsById_.find(GetDialogTemplateId(dialog)); byId != dialogsById_.end()) {
    byId->second(dialog);
    return;
  }
  PressDlgKey(dialog, VK_ESCAPE);
}

void RecordingUiDriver::OnDialogTimeout(WindowHandle dialog) {
  for (RecordedDialog& record : dialogs_) {
    if (record.dialog == dialog) {
      record.timedOut = true;
    }
  }
  // ADD_FAILURE marks the test as failed without ending it, so the program can unwind from the
  // cancelled dialog.
  ADD_FAILURE() << "dialog \"" << WindowTitle(dialog) << "\" (template " << GetDialogTemplateId(dialog)
                << ") was still open after " << timeoutMs_ << " ms; cancelled";
}
