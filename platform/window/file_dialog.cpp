// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save file dialogs on QFileDialog (Qt's own, not the desktop's,
// so they work the same everywhere), or answered by the installed UiDriver.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/window/internal/file_dialog_common.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"

namespace {

using file_dialog_internal::FilterEntry;
using file_dialog_internal::SetLastError;

// "Wave Files(*.wav)" with "*.wav" becomes "Wave Files(*.wav) (*.wav)"; the
// dialog shows only the description (HideNameFilterDetails).
QStringList NameFilters(const std::vector<FilterEntry>& entries) {
  // Gives one string per entry in the same order, since RunQtFileDialog uses one index for both
  // lists.
  QStringList filters;
  for (const FilterEntry& entry : entries) {
    QStringList patterns;
    for (const std::string& pattern : entry.patterns) {
      patterns << QString::fromStdString(pattern);
    }
    filters << QString::fromStdString(entry.description) + QStringLiteral(" (") + patterns.join(u' ') +
                   QStringLiteral(")");
  }
  return filters;
}

// Why a chosen name cannot be taken, or nullptr when it can.
const char* RefusalOf(const QString& path, bool save, unsigned flags) {
  const QFileInfo info(path);
  // Either flag demands the folder, and this test comes first so that a missing folder is not
  // reported as a missing file.
  if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0 && !info.absoluteDir().exists()) {
    return "The folder does not exist.\nCheck the path and try again.";
  }
  if (!save && (flags & OFN_FILEMUSTEXIST) != 0 && !info.exists()) {
    return "The file does not exist.\nCheck the file name and try again.";
  }
  // A name that does not exist yet passes: only an existing file can be read-only here.
  if (save && (flags & OFN_NOREADONLYRETURN) != 0 && info.exists() && !info.isWritable()) {
    return "The file is read-only.\nChoose another name.";
  }
  return nullptr;
}

bool RunQtFileDialog(bool save, OpenFileName* ofn) {
  window_internal::EnsureApplication();
  QWidget* parent = nullptr;
  if (WindowObject* owner = window_internal::FromHandle(ofn->owner); owner != nullptr && owner->Widget() != nullptr) {
    parent = owner->Widget()->window();
  }
  const std::vector<FilterEntry> entries = file_dialog_internal::ParseFilter(ofn->filter);
  const QStringList filters = NameFilters(entries);

  QString folder = QString::fromUtf8(ofn->initialDirectory != nullptr ? ofn->initialDirectory : "");
  QString name = QString::fromUtf8(ofn->file);
  // A folder in the file buffer wins over initialDirectory: "/music/take.wav" gives "/music/" and
  // "take.wav". The slash stays with the folder, so "/take.wav" gives "/" and not an empty string,
  // which would mean the current folder.
  if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0) {
    folder = name.left(slash + 1);
    name = name.mid(slash + 1);
  }
  if (folder.isEmpty()) {
    folder = QDir::currentPath();
  }

  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  // The option is a negative one: Qt asks before overwriting unless told not to, so it is cleared
  // only for a save with OFN_OVERWRITEPROMPT.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && (ofn->flags & OFN_OVERWRITEPROMPT) != 0));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && (ofn->flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setWindowTitle(ofn->title != nullptr ? QString::fromUtf8(ofn->title)
                                              : (save ? QStringLiteral("Save As") : QStringLiteral("Open")));
  dialog.setWindowModality(Qt::ApplicationModal);
  // With the suffix added inside the dialog, the overwrite question and RefusalOf see the final
  // name, not the one typed without an extension.
  if (ofn->defaultExtension != nullptr && ofn->defaultExtension[0] != '\0') {
    dialog.setDefaultSuffix(QString::fromUtf8(ofn->defaultExtension));
  }
  dialog.setDirectory(folder);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1 and the list from 0: with three filters, 3 selects filters[2],
    // while 0 or 4 falls back to the first.
    const unsigned index = ofn->filterIndex >= 1 && ofn->filterIndex <= filters.size() ? ofn->filterIndex : 1;
    dialog.selectNameFilter(filters[static_cast<qsizetype>(index - 1)]);
  }
  if (!name.isEmpty()) {
    dialog.selectFile(name);
  }

  // A refused choice runs the same dialog object again after the message; cancelling, or a choice
  // that passes RefusalOf, leaves the loop.
  for (;;) {
    const int accepted = window_internal::RunQtModal([&dialog] { return dialog.exec(); });
    if (accepted != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      // CDERR_NONE beside a false result is how the caller tells Cancel from a failure.
      SetLastError(CDERR_NONE);
      return false;
    }
    const QString chosen = QDir::cleanPath(dialog.selectedFiles().first());
    if (const char* refusal = RefusalOf(chosen, save, ofn->flags); refusal != nullptr) {
      MessageBox(ofn->owner, refusal, save ? "Save As" : "Open", MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    // With the details hidden the dialog names the chosen type by its description.
    const QString selected = dialog.selectedNameFilter();
    // Starts from the caller's value, which stays if no entry matches. Of two entries with the
    // same description the first is reported.
    unsigned filterIndex = ofn->filterIndex;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (selected == filters[static_cast<qsizetype>(i)] ||
          selected == QString::fromStdString(entries[i].description)) {
        filterIndex = static_cast<unsigned>(i + 1);
        break;
      }
    }
    // A path too long for the buffer is not asked for again: the dialog is over and false is
    // returned with the error set there. The temporary UTF-8 bytes live until the call returns.
    return StoreFileDialogResult(ofn, chosen.toUtf8().constData(), filterIndex);
  }
}

bool RunFileDialog(bool save, OpenFileName* ofn) {
  if (ofn == nullptr || ofn->file == nullptr || ofn->fileSize == 0) {
    SetLastError(CDERR_INITIALIZATION);
    return false;
  }
  // A null owner is allowed; a handle that is given but resolves to no window is an error.
  if (window_internal::FromHandle(ofn->owner) == nullptr && ofn->owner != nullptr) {
    SetLastError(CDERR_DIALOGFAILURE);
    return false;
  }
  if ((ofn->flags & OFN_ENABLEHOOK) != 0 && ofn->hook == nullptr) {
    SetLastError(CDERR_NOHOOK);
    return false;
  }
  // Qt's dialog cannot call a hook; a hook the dialog would silently skip is refused.
  if ((ofn->flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) == OFN_ENABLEHOOK) {
    // Reached with the hook flag set and the template flag clear; with both set the comparison
    // fails and the templated dialog below runs.
    SetLastError(CDERR_NOTEMPLATE);
    return false;
  }
  // Decided before the driver is looked at, so a templated dialog does not reach OnFileDialog.
  if ((ofn->flags & OFN_ENABLETEMPLATE) != 0) {
    return file_dialog_internal::RunTemplatedFileDialog(save, ofn);
  }
  if (UiDriver* driver = GetUiDriver(); driver != nullptr) {
    // Cleared before the driver runs, because StoreFileDialogResult, called from inside
    // OnFileDialog, may record an error that has to survive the return.
    SetLastError(CDERR_NONE);
    return driver->OnFileDialog(save, ofn);
  }
  return RunQtFileDialog(save, ofn);
}

}  // namespace

bool GetOpenFileName(OpenFileName* ofn) { return RunFileDialog(false, ofn); }

bool GetSaveFileName(OpenFileName* ofn) { return RunFileDialog(true, ofn); }
