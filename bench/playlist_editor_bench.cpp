// SPDX-License-Identifier: GPL-3.0-or-later
// How long the playlist editor takes to open, and OK to store the lists, on
// a list file of many stored playlists, in the real window system
// (offscreen). Prints one line per size:
//
//   playlists  open s  ok s  list file bytes
//
//   playlist_editor_bench [playlists...]     (default: 5000 20000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/ui_driver.h"
#include "platform/window/window.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_editor.h"
#include "playlist/playlist_files.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers the editor with OK the moment it is up, and notes when that was.
class OkAtOnce : public UiDriver {
 public:
  int OnMessageBox(WindowHandle, const char* text, const char*, unsigned) override {
    std::fprintf(stderr, "message: %s\n", text);
    return IDOK;
  }
  unsigned OnPopupMenu(MenuHandle, int, int, WindowHandle) override { return 0; }
  bool OnFileDialog(bool, OpenFileName*) override { return false; }
  // The time is noted before the click, so the work that OK sets off counts towards the "ok s"
  // column and not towards "open s".
  void OnDialogShown(WindowHandle dialog) override {
    shown = Clock::now();
    ClickDlgButton(dialog, kEditorOk);
  }
  int DialogTimeoutMs() const override { return 0; }

  // Overwritten by every dialog that comes up; main reads it after the editor call returns, once
  // per size.
  Clock::time_point shown;
};

// Dispatches what is queued and returns as soon as the queue is empty. A WM_QUIT also ends the
// loop: it is taken off the queue but not dispatched.
void Drain() {
  Message message;
  while (PeekMessage(&message, PM_REMOVE) && message.message != WM_QUIT) {
    DispatchMessage(&message);
  }
}

// Replaces the file at path. Playlists count from 1 but their items from 0: with playlists = 2 the
// index holds "1=List 1" and "2=List 2", and each section lists tracks 0 to 2. The stream is
// binary so that the written \r\n stays as it is.
void WriteListFile(const std::string& path, int playlists) {
  std::ofstream out(path, std::ios::binary);
  out << "[Settings]\r\nCurrentPlaylist=List 1\r\n\r\n[Playlist]\r\nTotalPlaylist=" << playlists << "\r\n";
  for (int i = 1; i <= playlists; ++i) out << i << "=List " << i << "\r\n";
  for (int i = 1; i <= playlists; ++i) {
    out << "\r\n[List " << i << "]\r\nTotalListItems=3\r\n";
    for (int k = 0; k < 3; ++k) out << k << "=/home/user/Music/Album " << i << "/track " << k << ".wav\r\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {5000, 20000};

  char pattern[] = "/tmp/jov300-bench-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
  setenv("XDG_DATA_HOME", (directory + "/data").c_str(), 1);
  // The final 0 keeps a value the caller has already exported, so another platform or audio driver
  // can be chosen from outside; the two directories above are always overridden.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::create_directories(directory + "/jov300");
  OkAtOnce driver;
  SetUiDriver(&driver);
  if (!StartRack()) {
    std::fprintf(stderr, "the rack did not start\n");
    return 1;
  }
  Drain();
  std::printf("%9s %7s %6s %15s\n", "playlists", "open s", "ok s", "list file bytes");
  for (int playlists : sizes) {
    const std::string list = ListFilePath(PlaylistKind::Wave);
    WriteListFile(list, playlists);
    // The clock starts after the list is written, which keeps the generating out of the figures.
    const auto start = Clock::now();
    ShowPlaylistEditor(Rack.mainWindow, WM_COMMAND, kTape1Playlist, 0);
    const auto closed = Clock::now();
    Drain();
    // With start at 0 s, the dialog up at 1.2 s and the call back at 1.5 s, the row shows 1.20 and
    // 0.30.
    const double open = std::chrono::duration<double>(driver.shown - start).count();
    const double ok = std::chrono::duration<double>(closed - driver.shown).count();
    std::printf("%9d %7.2f %6.2f %15ju\n", playlists, open, ok,
                static_cast<std::uintmax_t>(std::filesystem::file_size(list)));
  }
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Drain();
  UnregisterClass(kRackClassName);
  // The driver is a local of main, so it is detached before it goes out of scope, but only after
  // the window has closed, so that it can still answer a message box raised on the way.
  SetUiDriver(nullptr);
  std::filesystem::remove_all(directory);
  return 0;
}
