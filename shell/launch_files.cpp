// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/launch_files.h"

#include <filesystem>
#include <system_error>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "platform/core/messages.h"
#include "platform/media/cd_settings.h"
#include "platform/media/media_file_kind.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "playlist/files_on_deck.h"
#include "playlist/m3u_list.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/launch_names.h"

namespace {

namespace fs = std::filesystem;

// The player of a file. What the file holds decides; a name that says MIDI
// sends a file of no kind we know to the MIDI deck, which tells what is wrong with it.
std::optional<RackPlayer> PlayerOf(const std::string& path, std::string& why) {
  switch (KindOfMediaFile(path, why)) {
    case MediaFileKind::Sound:
      return RackPlayer::Wave;
    case MediaFileKind::Midi:
      return RackPlayer::Midi;
    case MediaFileKind::DiscImage:
      return RackPlayer::Cd;
    case MediaFileKind::Other:
      if (IsMidiFileName(path)) {
        why.clear();
        return RackPlayer::Midi;
      }
      break;
    case MediaFileKind::None:
      break;
  }
  // `why` is left as KindOfMediaFile set it, for SortLaunchFiles to put into the problem.
  return std::nullopt;
}

class Sorter {
 public:
  explicit Sorter(LaunchFileSorting& sorting) : sorting_(sorting) {}

  void Take(const std::string& name) {
    std::string path;
    std::string why;
    if (!PathOfLaunchName(name, path, why)) return Problem(name, why);
    sorting_.names.push_back(path);
    std::error_code error;
    if (fs::is_directory(path, error)) return TakeFolder(name, path);
    if (IsM3uFileName(path) && fs::is_regular_file(path, error)) return TakeM3u(name, path);
    const std::optional<RackPlayer> player = PlayerOf(path, why);
    if (!player) return Problem(name, why);
    Add(name, path, *player);
  }

 private:
  void Problem(const std::string& name, const std::string& why) { sorting_.problems.push_back(name + ": " + why); }

  void Add(const std::string& name, const std::string& path, RackPlayer player) {
    LaunchFiles& files = sorting_.files;
    switch (player) {
      case RackPlayer::Wave:
        files.sounds.push_back(path);
        break;
      case RackPlayer::Midi:
        files.midis.push_back(path);
        break;
      case RackPlayer::Cd:
        // The CD has one drive: the first disc image is it.
        if (!files.discImage.empty()) return Problem(name, "left, the CD plays the disc image named first");
        files.discImage = path;
        break;
    }
    if (!files.firstPlayer) files.firstPlayer = player;
  }

  // The sound and MIDI files in it; the others (covers, notes) are no part of what it plays.
  void TakeFolder(const std::string& name, const std::string& folder) {
    std::vector<std::string> paths;
    std::string why;
    if (!FolderFiles(folder, paths, why)) return Problem(name, why);
    bool any = false;
    for (const std::string& path : paths) {
      switch (KindOfMediaFile(path, why)) {
        case MediaFileKind::Sound:
          Add(path, path, RackPlayer::Wave);
          any = true;
          break;
        case MediaFileKind::Midi:
          Add(path, path, RackPlayer::Midi);
          any = true;
          break;
        default:
          break;
      }
    }
    if (!any) Problem(name, "a folder without sound or MIDI files");
  }

  // Its wave files on TAPE I and its MIDI files on the MIDI deck, as a list
  // opened on either deck would give them.
  void TakeM3u(const std::string& name, const std::string& path) {
    M3uList sounds;
    M3uList midis;
    std::string why;
    if (!ReadM3uList(path, PlaylistKind::Wave, sounds, why) || !ReadM3uList(path, PlaylistKind::Midi, midis, why)) {
      return Problem(name, "cannot be read (" + why + ")");
    }
    if (sounds.paths.empty() && midis.paths.empty()) {
      return Problem(name, "names no wave or MIDI files that are on this computer");
    }
    for (const std::string& sound : sounds.paths) Add(sound, sound, RackPlayer::Wave);
    for (const std::string& midi : midis.paths) Add(midi, midi, RackPlayer::Midi);
    // Each entry is skipped by one reading at least; one skipped by both is no file of either kind.
    const int neither = sounds.skipped - static_cast<int>(midis.paths.size());
    if (neither == 1) Problem(name, "1 entry is not a wave or MIDI file on this computer and was left out");
    if (neither > 1) {
      Problem(name, std::to_string(neither) + " entries are not wave or MIDI files on this computer and were left out");
    }
  }

  LaunchFileSorting& sorting_;
};

// A panel switched off shows nothing of what it holds: it is switched on, as a press of its switch would.
void ShowPanel(RackPanel panel) {
  if (!PanelShown(panel)) SendMessage(Rack.mainWindow, WM_COMMAND, PanelRow(panel).switchCommand, 0);
}

void Play(const LaunchFileSorting& sorting, unsigned soundDeck) {
  const LaunchFiles& files = sorting.files;
  std::vector<std::string> told = sorting.problems;
  for (const std::string& line : PlayFilesOnDeck(soundDeck, files.sounds)) told.push_back(line);
  for (const std::string& line : PlayFilesOnDeck(kMidiPlaylist, files.midis)) told.push_back(line);
  if (!files.discImage.empty() && Cd.discReady) SendMessage(Rack.mainWindow, WM_COMMAND, kCdPlay, 0);
  if (files.firstPlayer) Shell.LastUsedPlayer = *files.firstPlayer;
  // Told while what opened plays: the box's own loop keeps the rack going.
  TellUnopenedFiles(told);
}

}  // namespace

LaunchFileSorting SortLaunchFiles(const std::vector<std::string>& names) {
  LaunchFileSorting sorting;
  Sorter sorter(sorting);
  for (const std::string& name : names) sorter.Take(name);
  return sorting;
}

void PrepareLaunchFiles(const LaunchFiles& files) {
  if (!files.discImage.empty()) {
    Rack.shown[RackPanel::Cd] = true;
    OverrideCdDriveSetting(files.discImage);
  }
  if (!files.sounds.empty()) Rack.shown[RackPanel::Wave] = true;
  if (!files.midis.empty()) Rack.shown[RackPanel::Midi] = true;
}

void PlayLaunchFiles(const LaunchFileSorting& sorting) { Play(sorting, kTape1Playlist); }

void OpenLaunchFiles(const LaunchFileSorting& sorting, unsigned soundDeck) {
  const LaunchFiles& files = sorting.files;
  if (!files.discImage.empty()) {
    ShowPanel(RackPanel::Cd);
    OverrideCdDriveSetting(files.discImage);
    ChangeCdDrive();
  }
  if (!files.sounds.empty()) ShowPanel(RackPanel::Wave);
  if (!files.midis.empty()) ShowPanel(RackPanel::Midi);
  Play(sorting, soundDeck);
}

void TellUnopenedFiles(const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::string text = lines.size() == 1 ? "A file could not be opened:\n\n" : "Some files could not be opened:\n\n";
  for (const std::string& line : lines) text += line + "\n";
  MessageBox(Rack.mainWindow, text.c_str(), kRackTitle, MB_OK | MB_ICONWARNING);
}
