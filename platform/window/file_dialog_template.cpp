// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialog made from a template of the program's own (OFN_ENABLETEMPLATE):
// a dialog of dialog.h whose folder list, file list, file types, drives,
// name field, OK and Cancel the platform runs, with the program's hook
// procedure asked first about every message.
//
// The folder list holds the current folder's path, one entry per component
// from the root ("/", "home", "music"), the caret on the last of them, then the
// folders inside it; joining the entries up to the caret with "/" gives the
// current folder. A double click on an entry opens that folder.
#include <QDir>
#include <QFileInfo>
#include <map>

#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/internal/file_dialog_common.h"
#include "platform/window/resource_lookup.h"

namespace {

using file_dialog_internal::FilterEntry;

// The state of one running dialog. It lives on the stack of RunTemplatedFileDialog, and OpenRuns
// only borrows its address.
struct DialogRun {
  OpenFileName* ofn = nullptr;
  bool save = false;
  std::vector<FilterEntry> filters;
  QString folder;            // absolute, without a trailing "/" except the root
  int currentFolderRow = 0;  // the folder list's entry of the current folder
  // Row for row what the folder list shows, so a row number taken from the list indexes this
  // vector too.
  std::vector<QString> folderEntries;
};

// Only WM_INITDIALOG brings the run in its lParam; later messages find it here by the dialog's
// handle.
std::map<WindowHandle, DialogRun*>& OpenRuns() {
  static std::map<WindowHandle, DialogRun*> runs;
  return runs;
}

// Joins the first count entries. The root already ends in "/", so "/", "home", "music" with count
// 3 gives "/home/music", not "//home/music".
QString JoinFolder(const std::vector<QString>& entries, std::size_t count) {
  QString path;
  for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
    if (!path.isEmpty() && !path.endsWith(u'/')) {
      path += u'/';
    }
    path += entries[i];
  }
  return path.isEmpty() ? QStringLiteral("/") : path;
}

void FillFolders(WindowHandle dialog, DialogRun* run) {
  SendDlgItemMessage(dialog, kFileDialogFolderList, LB_RESETCONTENT, 0, 0);
  run->folderEntries.clear();
  run->folderEntries.push_back(QStringLiteral("/"));
  // Skipping empty parts drops the piece before the leading slash; for "/" nothing is left, and
  // the root entry alone makes row 0 current.
  for (const QString& part : run->folder.split(u'/', Qt::SkipEmptyParts)) {
    run->folderEntries.push_back(part);
  }
  // Taken before the subfolders are appended: for "/home/music" the vector holds three entries
  // here, so the row is 2.
  run->currentFolderRow = static_cast<int>(run->folderEntries.size()) - 1;
  QStringList inside = QDir(run->folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : inside) {
    run->folderEntries.push_back(name);
  }
  // Insertion at -1 appends in the given order, which keeps the rows in step with folderEntries.
  for (const QString& entry : run->folderEntries) {
    SendDlgItemMessage(dialog, kFileDialogFolderList, LB_INSERTSTRING, static_cast<WParam>(-1),
                       reinterpret_cast<LParam>(entry.toUtf8().constData()));
  }
  SendDlgItemMessage(dialog, kFileDialogFolderList, LB_SETCARETINDEX, static_cast<WParam>(run->currentFolderRow), 0);
  SendDlgItemMessage(dialog, kFileDialogFolderList, LB_SETCURSEL, static_cast<WParam>(run->currentFolderRow), 0);
  SetDlgItemText(dialog, kFileDialogFolderText, run->folder.toUtf8().constData());
}

void FillFiles(WindowHandle dialog, DialogRun* run) {
  SendDlgItemMessage(dialog, kFileDialogFileList, LB_RESETCONTENT, 0, 0);
  // Used when no type is selected or the dialog has no filters, so that every file is listed.
  std::vector<std::string> patterns{"*"};
  const int type = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogTypes, CB_GETCURSEL, 0, 0));
  if (type >= 0 && static_cast<std::size_t>(type) < run->filters.size()) {
    patterns = run->filters[static_cast<std::size_t>(type)].patterns;
  }
  const QStringList names = QDir(run->folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    const std::string utf8 = name.toStdString();
    if (file_dialog_internal::MatchesPatterns(utf8, patterns)) {
      SendDlgItemMessage(dialog, kFileDialogFileList, LB_INSERTSTRING, static_cast<WParam>(-1),
                         reinterpret_cast<LParam>(utf8.c_str()));
    }
  }
}

void OpenFolder(WindowHandle dialog, DialogRun* run, const QString& folder) {
  const QFileInfo info(folder);
  // A path that is no folder changes nothing: the lists and run->folder stay as they were.
  if (!info.isDir()) {
    return;
  }
  // Made absolute and cleaned because FillFolders splits it on "/" and would show a ".." as an
  // entry. It must be set before the two fills, which both read it.
  run->folder = QDir::cleanPath(info.absoluteFilePath());
  FillFolders(dialog, run);
  FillFiles(dialog, run);
}

// The types are filled and selected before OpenFolder, because FillFiles reads the selected type
// to choose its patterns.
void Initialise(WindowHandle dialog, DialogRun* run) {
  for (const FilterEntry& entry : run->filters) {
    SendDlgItemMessage(dialog, kFileDialogTypes, CB_ADDSTRING, 0, reinterpret_cast<LParam>(entry.description.c_str()));
  }
  const unsigned index = run->ofn->filterIndex >= 1 ? run->ofn->filterIndex - 1 : 0;
  SendDlgItemMessage(dialog, kFileDialogTypes, CB_SETCURSEL, index, 0);
  // The order matters: row 0 is the root and row 1 the home folder, and Command maps the rows back
  // by number.
  for (const QString& root : {QStringLiteral("/"), QDir::homePath()}) {
    SendDlgItemMessage(dialog, kFileDialogDrives, CB_ADDSTRING, 0, reinterpret_cast<LParam>(root.toUtf8().constData()));
  }
  SetDlgItemText(dialog, kFileDialogFileName, run->ofn->file);
  const char* start = run->ofn->initialDirectory;
  OpenFolder(dialog, run, start != nullptr && start[0] != '\0' ? QString::fromUtf8(start) : QDir::currentPath());
  SendDlgItemMessage(dialog, kFileDialogDrives, CB_SETCURSEL, run->folder.startsWith(QDir::homePath()) ? 1 : 0, 0);
}

// OK: the typed name, or the file at the file list's caret.
void Choose(WindowHandle dialog, DialogRun* run) {
  char typed[1024];
  GetDlgItemText(dialog, kFileDialogFileName, typed, sizeof typed);
  std::string name = typed;
  // An empty name field falls back on the file at the caret; the count is asked first because an
  // empty list has no such row.
  if (name.empty() && SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCOUNT, 0, 0) > 0) {
    name = ListBoxRowText(dialog, kFileDialogFileList,
                          static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCARETINDEX, 0, 0)));
  }
  if (name.empty()) {
    return;
  }
  // A relative name is taken from the folder on show: "take.wav" in "/music" becomes
  // "/music/take.wav".
  const QString path =
      name.front() == '/' ? QString::fromStdString(name) : QDir(run->folder).filePath(QString::fromStdString(name));
  // Returns without EndDialog, so the dialog stays open for another name.
  if (!run->save && (run->ofn->flags & OFN_FILEMUSTEXIST) != 0 && !QFileInfo(path).isFile()) {
    return;
  }
  // The combo box counts from 0 and filterIndex from 1; with nothing selected, -1 becomes 0.
  const unsigned type = static_cast<unsigned>(SendDlgItemMessage(dialog, kFileDialogTypes, CB_GETCURSEL, 0, 0) + 1);
  // Ends the dialog even when the path cannot be stored; the result is then 0, and the error set
  // by StoreFileDialogResult remains for the caller.
  EndDialog(dialog, StoreFileDialogResult(run->ofn, QDir::cleanPath(path).toUtf8().constData(), type) ? 1 : 0);
}

void Command(WindowHandle dialog, DialogRun* run, unsigned id, unsigned notice) {
  switch (id) {
    case IDOK:
      Choose(dialog, run);
      return;
    case IDCANCEL:
    case IDABORT:
      // Tells the caller that this was a cancel and not a failure.
      file_dialog_internal::SetLastError(CDERR_NONE);
      EndDialog(dialog, 0);
      return;
    case kFileDialogFileList:
      if (notice == LBN_SELCHANGE || notice == LBN_DBLCLK) {
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCARETINDEX, 0, 0));
        // The name field is set before Choose runs, because Choose reads the name from there and
        // only looks at the list when the field is empty.
        SetDlgItemText(dialog, kFileDialogFileName, ListBoxRowText(dialog, kFileDialogFileList, row).c_str());
        if (notice == LBN_DBLCLK) {
          Choose(dialog, run);
        }
      }
      return;
    case kFileDialogFolderList:
      if (notice == LBN_DBLCLK) {
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFolderList, LB_GETCARETINDEX, 0, 0));
        QString folder;
        // Rows up to the current folder are its path, later ones its subfolders. In "/home/music",
        // row 1 joins two entries to "/home", while row 3 is the first folder inside and is
        // appended to run->folder.
        if (row <= run->currentFolderRow) {
          folder = JoinFolder(run->folderEntries, static_cast<std::size_t>(row) + 1);
        } else if (static_cast<std::size_t>(row) < run->folderEntries.size()) {
          folder = QDir(run->folder).filePath(run->folderEntries[static_cast<std::size_t>(row)]);
        }
        if (!folder.isEmpty()) {
          // folder is a string of its own, which matters because FillFolders clears folderEntries
          // while it is in use.
          OpenFolder(dialog, run, folder);
        }
      }
      return;
    case kFileDialogTypes:
      if (notice == CBN_SELCHANGE) {
        FillFiles(dialog, run);
      }
      return;
    case kFileDialogDrives:
      if (notice == CBN_SELCHANGE) {
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogDrives, CB_GETCURSEL, 0, 0));
        OpenFolder(dialog, run, row == 1 ? QDir::homePath() : QStringLiteral("/"));
      }
      return;
    default:
      return;
  }
}

std::intptr_t TemplatedProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    auto* run = reinterpret_cast<DialogRun*>(lParam);
    // Registered before the hook is first called, so messages the hook causes can already find the
    // run.
    OpenRuns()[dialog] = run;
    Initialise(dialog, run);
    // The controls are filled by now, so the hook can change them. It is handed the OpenFileName,
    // not the DialogRun that came in lParam.
    return run->ofn->hook != nullptr ? run->ofn->hook(dialog, message, wParam, reinterpret_cast<LParam>(run->ofn)) : 1;
  }
  const auto found = OpenRuns().find(dialog);
  // Messages that arrive before WM_INITDIALOG have no run yet and are left unhandled.
  if (found == OpenRuns().end()) {
    return 0;
  }
  DialogRun* run = found->second;
  if (run->ofn->hook != nullptr) {
    // A non-zero answer ends the handling here, so a hook can take over even OK or Cancel by
    // answering their WM_COMMAND.
    if (const std::intptr_t taken = run->ofn->hook(dialog, message, wParam, lParam); taken != 0) {
      return taken;
    }
  }
  switch (message) {
    case WM_COMMAND:
      Command(dialog, run, LowWord(wParam), HighWord(wParam));
      return 1;
    case WM_CLOSE:
      file_dialog_internal::SetLastError(CDERR_NONE);
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

bool file_dialog_internal::RunTemplatedFileDialog(bool save, OpenFileName* ofn) {
  // A template given directly wins over templateId.
  const DialogTemplate* dialogTemplate =
      ofn->dialogTemplate != nullptr ? ofn->dialogTemplate : LookUpDialogTemplate(ofn->templateId);
  if (dialogTemplate == nullptr) {
    SetLastError(CDERR_NOTEMPLATE);
    return false;
  }
  DialogRun run;
  run.ofn = ofn;
  run.save = save;
  run.filters = ParseFilter(ofn->filter);
  // Cleared before the dialog runs, not after, so that an error recorded while it is open
  // survives.
  SetLastError(CDERR_NONE);
  const std::intptr_t result =
      DialogBoxParam(dialogTemplate, ofn->owner, &TemplatedProcedure, reinterpret_cast<LParam>(&run));
  // The dialog's handle is not known here, so the entry is found by its run. Left in the map, it
  // would point into this stack frame after the return.
  for (auto it = OpenRuns().begin(); it != OpenRuns().end();) {
    it = it->second == &run ? OpenRuns().erase(it) : std::next(it);
  }
  // A negative result means the dialog could not be run. Choose gives 1 for a stored path; 0 is a
  // cancel or a failed store, whose error is already set.
  if (result < 0) {
    SetLastError(CDERR_DIALOGFAILURE);
    return false;
  }
  return result == 1;
}
