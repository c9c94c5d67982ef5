// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/editor_playlists.h"

#include "platform/profile/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "playlist/editor_controls.h"
#include "playlist/editor_selected.h"
#include "playlist/list_sections.h"
#include "playlist/playlist_editor.h"
#include "playlist/playlist_name_dialog.h"
#include "playlist/playlist_names.h"

namespace {

// Links the box of stored playlist names with the scratch file and the Selected list. A choice
// reads that name's section from the scratch file and shows it. Save As commits the Selected list
// to the scratch file first and adds or selects a row only after that succeeds, while Delete
// changes the box and the Selected list but not the scratch file. Playlist carries the name
// counter and the retry state from one Save As to the next.
int BoxCount(WindowHandle dialog) {
  return static_cast<int>(SendDlgItemMessage(dialog, kPlaylistBox, CB_GETCOUNT, 0, 0));
}

int BoxSelection(WindowHandle dialog) {
  return static_cast<int>(SendDlgItemMessage(dialog, kPlaylistBox, CB_GETCURSEL, 0, 0));
}

std::string BoxRow(WindowHandle dialog, int row) {
  const LResult length = SendDlgItemMessage(dialog, kPlaylistBox, CB_GETLBTEXTLEN, static_cast<WParam>(row), 0);
  if (length < 0) {
    return {};
  }
  // The reported length leaves out the terminator: a 4-letter name needs a 5-byte buffer, cut back
  // to 4 after the copy.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  TextBuffer buffer{text.data(), static_cast<int>(text.size())};
  SendDlgItemMessage(dialog, kPlaylistBox, CB_GETLBTEXT, static_cast<WParam>(row), reinterpret_cast<LParam>(&buffer));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The box's row of a name, found as the list file finds sections; -1 for none.
int BoxRowOf(WindowHandle dialog, const std::string& name) {
  for (int row = 0; row < BoxCount(dialog); ++row) {
    if (SamePlaylistName(BoxRow(dialog, row), name)) {
      return row;
    }
  }
  return -1;
}

std::string Scratch() { return ScratchFilePath(PlaylistTargetKind(Playlist.PlaylistTarget)); }

void TellNotStored(WindowHandle dialog) {
  const std::string text = "The playlist could not be stored in " + Scratch() + ".";
  MessageBox(dialog, text.c_str(), "Save As", MB_OK | MB_ICONERROR);
}

}  // namespace

std::vector<std::string> PlaylistBoxNames(WindowHandle dialog) {
  std::vector<std::string> names;
  for (int row = 0; row < BoxCount(dialog); ++row) {
    names.push_back(BoxRow(dialog, row));
  }
  return names;
}

std::string SelectedPlaylistName(WindowHandle dialog) {
  const int row = BoxSelection(dialog);
  return row >= 0 ? BoxRow(dialog, row) : std::string();
}

void FillPlaylistBox(WindowHandle dialog, const std::vector<std::string>& names) {
  SendDlgItemMessage(dialog, kPlaylistBox, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : names) {
    // Index -1 appends, so the rows keep the order of names.
    SendDlgItemMessage(dialog, kPlaylistBox, CB_INSERTSTRING, static_cast<WParam>(-1),
                       reinterpret_cast<LParam>(name.c_str()));
  }
}

void ChooseStoredPlaylist(WindowHandle dialog) {
  const std::string name = SelectedPlaylistName(dialog);
  // An empty name alone would not tell a missing choice from a row with empty text, so the
  // selection itself is tested.
  if (BoxSelection(dialog) < 0) {
    return;
  }
  ShowSelected(dialog, ReadListSection(Scratch(), name));
}

void DeleteStoredPlaylist(WindowHandle dialog) {
  const int row = BoxSelection(dialog);
  if (BoxCount(dialog) == 0 || row < 0) {
    return;
  }
  if (MessageBox(dialog, "The current playlist will be deleted!", "Delete Playlist", MB_OKCANCEL) != IDOK) {
    return;
  }
  // Only the row goes: the section and the numbered name stay in the scratch file, and the counter
  // stays too, so the next new playlist does not take over this number.
  SendDlgItemMessage(dialog, kPlaylistBox, CB_DELETESTRING, static_cast<WParam>(row), 0);
  ClearSelected(dialog);
  if (BoxCount(dialog) == 0) {
    SendDlgItemMessage(dialog, kPlaylistBox, CB_SETCURSEL, static_cast<WParam>(-1), 0);
  }
}

void SavePlaylistAs(WindowHandle dialog) {
  if (Playlist.selected.empty()) {
    MessageBox(dialog, "The playlist is empty, please add file name first!", "Information", MB_OK);
    return;
  }
  // The name typed last is offered again only after a declined overwrite. Clearing the flag at
  // once keeps a cancelled dialog from carrying it into the next Save As.
  std::string name = Playlist.askNameAgain ? Playlist.enteredName : std::string();
  Playlist.askNameAgain = false;
  if (!AskPlaylistName(dialog, name)) {
    return;
  }
  Playlist.enteredName = name;
  const std::string scratch = Scratch();
  int row = BoxRowOf(dialog, name);
  if (row >= 0) {
    if (MessageBox(dialog, "The playlist already exists, do you want to overwrite it?", "Information",
                   MB_ICONQUESTION | MB_YESNO) == IDNO) {
      // Posting the command instead of calling this function again lets the current call finish
      // first; the retry then finds the flag and starts from the declined name.
      Playlist.askNameAgain = true;
      PostMessage(dialog, WM_COMMAND, kSaveAsButton, 0);
      return;
    }
  }
  // The name, the choice and the list go into the scratch file together, or not at all.
  ProfileBatch store(scratch);
  // With a counter of 4 a new playlist gets entry 5 and a total of 5. An overwrite keeps its
  // number, so neither is written.
  const std::string number = std::to_string(Playlist.playlistCounter + 1);
  if (row < 0) {
    store.WriteString(kPlaylistSection, kTotalPlaylistKey, number.c_str());
    store.WriteString(kPlaylistSection, number.c_str(), name.c_str());
  }
  // Replacing the section whole is the old one's deletion and the new one's
  // writing in one step.
  store.WriteString(kSettingsSection, kCurrentPlaylistKey, name.c_str());
  WriteListSection(store, name, Playlist.selected);
  if (!store.Commit()) {
    TellNotStored(dialog);
    return;
  }
  if (row < 0) {
    // The counter moves only after the commit, so a failed store leaves the number free for the
    // next try.
    ++Playlist.playlistCounter;
    row = static_cast<int>(SendDlgItemMessage(dialog, kPlaylistBox, CB_INSERTSTRING, static_cast<WParam>(-1),
                                              reinterpret_cast<LParam>(name.c_str())));
  }
  SendDlgItemMessage(dialog, kPlaylistBox, CB_SETCURSEL, static_cast<WParam>(row), 0);
}
