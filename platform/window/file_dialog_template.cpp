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
#include "resources/resource_tables.h"

namespace {

using file_dialog_internal::FilterEntry;

struct Session {
  OpenFileName* ofn = nullptr;
  bool save = false;
  std::vector<FilterEntry> filters;
  QString folder;            // absolute, without a trailing "/" except the root
  int currentFolderRow = 0;  // the folder list's entry of the current folder
  std::vector<QString> folderEntries;
};

std::map<WindowHandle, Session*>& Sessions() {
  static std::map<WindowHandle, Session*> sessions;
  return sessions;
}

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

void FillFolders(WindowHandle dialog, Session* session) {
  SendDlgItemMessage(dialog, kFileDialogFolderList, LB_RESETCONTENT, 0, 0);
  session->folderEntries.clear();
  session->folderEntries.push_back(QStringLiteral("/"));
  for (const QString& part : session->folder.split(u'/', Qt::SkipEmptyParts)) {
    session->folderEntries.push_back(part);
  }
  session->currentFolderRow = static_cast<int>(session->folderEntries.size()) - 1;
  QStringList inside = QDir(session->folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : inside) {
    session->folderEntries.push_back(name);
  }
  for (const QString& entry : session->folderEntries) {
    SendDlgItemMessage(dialog, kFileDialogFolderList, LB_INSERTSTRING, static_cast<WParam>(-1),
                       reinterpret_cast<LParam>(entry.toUtf8().constData()));
  }
  SendDlgItemMessage(dialog, kFileDialogFolderList, LB_SETCARETINDEX,
                     static_cast<WParam>(session->currentFolderRow), 0);
  SendDlgItemMessage(dialog, kFileDialogFolderList, LB_SETCURSEL, static_cast<WParam>(session->currentFolderRow),
                     0);
  SetDlgItemText(dialog, kFileDialogFolderText, session->folder.toUtf8().constData());
}

void FillFiles(WindowHandle dialog, Session* session) {
  SendDlgItemMessage(dialog, kFileDialogFileList, LB_RESETCONTENT, 0, 0);
  std::vector<std::string> patterns{"*"};
  const int type = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogTypes, CB_GETCURSEL, 0, 0));
  if (type >= 0 && static_cast<std::size_t>(type) < session->filters.size()) {
    patterns = session->filters[static_cast<std::size_t>(type)].patterns;
  }
  const QStringList names = QDir(session->folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    const std::string utf8 = name.toStdString();
    if (file_dialog_internal::MatchesPatterns(utf8, patterns)) {
      SendDlgItemMessage(dialog, kFileDialogFileList, LB_INSERTSTRING, static_cast<WParam>(-1),
                         reinterpret_cast<LParam>(utf8.c_str()));
    }
  }
}

void OpenFolder(WindowHandle dialog, Session* session, const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir()) {
    return;
  }
  session->folder = QDir::cleanPath(info.absoluteFilePath());
  FillFolders(dialog, session);
  FillFiles(dialog, session);
}

void Initialise(WindowHandle dialog, Session* session) {
  for (const FilterEntry& entry : session->filters) {
    SendDlgItemMessage(dialog, kFileDialogTypes, CB_ADDSTRING, 0, reinterpret_cast<LParam>(entry.description.c_str()));
  }
  const unsigned index = session->ofn->filterIndex >= 1 ? session->ofn->filterIndex - 1 : 0;
  SendDlgItemMessage(dialog, kFileDialogTypes, CB_SETCURSEL, index, 0);
  for (const QString& root : {QStringLiteral("/"), QDir::homePath()}) {
    SendDlgItemMessage(dialog, kFileDialogDrives, CB_ADDSTRING, 0, reinterpret_cast<LParam>(root.toUtf8().constData()));
  }
  SetDlgItemText(dialog, kFileDialogFileName, session->ofn->file);
  const char* start = session->ofn->initialDirectory;
  OpenFolder(dialog, session, start != nullptr && start[0] != '\0' ? QString::fromUtf8(start) : QDir::currentPath());
  SendDlgItemMessage(dialog, kFileDialogDrives, CB_SETCURSEL,
                     session->folder.startsWith(QDir::homePath()) ? 1 : 0, 0);
}

std::string TextOfRow(WindowHandle dialog, unsigned list, int row) {
  const LResult length = SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, static_cast<WParam>(row), 0);
  if (length < 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  TextBuffer buffer{text.data(), static_cast<int>(text.size())};
  SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WParam>(row), reinterpret_cast<LParam>(&buffer));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// OK: the typed name, or the file at the file list's caret.
void Choose(WindowHandle dialog, Session* session) {
  char typed[1024];
  GetDlgItemText(dialog, kFileDialogFileName, typed, sizeof typed);
  std::string name = typed;
  if (name.empty() && SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCOUNT, 0, 0) > 0) {
    name = TextOfRow(dialog, kFileDialogFileList,
                     static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCARETINDEX, 0, 0)));
  }
  if (name.empty()) {
    return;
  }
  const QString path = name.front() == '/' ? QString::fromStdString(name)
                                           : QDir(session->folder).filePath(QString::fromStdString(name));
  if (!session->save && (session->ofn->flags & OFN_FILEMUSTEXIST) != 0 && !QFileInfo(path).isFile()) {
    return;
  }
  const unsigned type = static_cast<unsigned>(SendDlgItemMessage(dialog, kFileDialogTypes, CB_GETCURSEL, 0, 0) + 1);
  EndDialog(dialog, StoreFileDialogResult(session->ofn, QDir::cleanPath(path).toUtf8().constData(), type) ? 1 : 0);
}

void Command(WindowHandle dialog, Session* session, unsigned id, unsigned notice) {
  switch (id) {
    case IDOK:
      Choose(dialog, session);
      return;
    case IDCANCEL:
    case IDABORT:
      file_dialog_internal::SetLastError(CDERR_NONE);
      EndDialog(dialog, 0);
      return;
    case kFileDialogFileList:
      if (notice == LBN_SELCHANGE || notice == LBN_DBLCLK) {
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCARETINDEX, 0, 0));
        SetDlgItemText(dialog, kFileDialogFileName, TextOfRow(dialog, kFileDialogFileList, row).c_str());
        if (notice == LBN_DBLCLK) {
          Choose(dialog, session);
        }
      }
      return;
    case kFileDialogFolderList:
      if (notice == LBN_DBLCLK) {
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFolderList, LB_GETCARETINDEX, 0, 0));
        QString folder;
        if (row <= session->currentFolderRow) {
          folder = JoinFolder(session->folderEntries, static_cast<std::size_t>(row) + 1);
        } else if (static_cast<std::size_t>(row) < session->folderEntries.size()) {
          folder = QDir(session->folder).filePath(session->folderEntries[static_cast<std::size_t>(row)]);
        }
        if (!folder.isEmpty()) {
          OpenFolder(dialog, session, folder);
        }
      }
      return;
    case kFileDialogTypes:
      if (notice == CBN_SELCHANGE) {
        FillFiles(dialog, session);
      }
      return;
    case kFileDialogDrives:
      if (notice == CBN_SELCHANGE) {
        const int row = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogDrives, CB_GETCURSEL, 0, 0));
        OpenFolder(dialog, session, row == 1 ? QDir::homePath() : QStringLiteral("/"));
      }
      return;
    default:
      return;
  }
}

std::intptr_t TemplatedProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  if (message == WM_INITDIALOG) {
    auto* session = reinterpret_cast<Session*>(lParam);
    Sessions()[dialog] = session;
    Initialise(dialog, session);
    return session->ofn->hook != nullptr
               ? session->ofn->hook(dialog, message, wParam, reinterpret_cast<LParam>(session->ofn))
               : 1;
  }
  const auto found = Sessions().find(dialog);
  if (found == Sessions().end()) {
    return 0;
  }
  Session* session = found->second;
  if (session->ofn->hook != nullptr) {
    if (const std::intptr_t taken = session->ofn->hook(dialog, message, wParam, lParam); taken != 0) {
      return taken;
    }
  }
  switch (message) {
    case WM_COMMAND:
      Command(dialog, session, LowWord(wParam), HighWord(wParam));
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
  const DialogTemplate* dialogTemplate =
      ofn->dialogTemplate != nullptr ? ofn->dialogTemplate : FindDialogTemplate(ofn->templateId);
  if (dialogTemplate == nullptr) {
    SetLastError(CDERR_NOTEMPLATE);
    return false;
  }
  Session session;
  session.ofn = ofn;
  session.save = save;
  session.filters = ParseFilter(ofn->filter);
  SetLastError(CDERR_NONE);
  const std::intptr_t result =
      DialogBoxParam(dialogTemplate, ofn->owner, &TemplatedProcedure, reinterpret_cast<LParam>(&session));
  for (auto it = Sessions().begin(); it != Sessions().end();) {
    it = it->second == &session ? Sessions().erase(it) : std::next(it);
  }
  if (result < 0) {
    SetLastError(CDERR_DIALOGFAILURE);
    return false;
  }
  return result == 1;
}
