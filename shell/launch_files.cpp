#include "shell/launch_files.h"

#include <filesystem>
#include <system_error>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "platform/core/messages.h"
#include "platform/media/cd_settings.h"
#include "platform/media/media_file_kind.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "wave/wave_commands.h"

namespace {

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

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
  return std::nullopt;
}

std::string& Slot(LaunchFiles& files, RackPlayer player) {
  switch (player) {
    case RackPlayer::Wave:
      return files.sound;
    case RackPlayer::Midi:
      return files.midi;
    case RackPlayer::Cd:
      break;
  }
  return files.discImage;
}

const char* KindName(RackPlayer player) {
  switch (player) {
    case RackPlayer::Wave:
      return "sound file";
    case RackPlayer::Midi:
      return "MIDI file";
    case RackPlayer::Cd:
      break;
  }
  return "disc image";
}

// A panel switched off shows nothing of what it holds: it is switched on, as a press of its switch would.
void ShowPanel(RackPanel panel) {
  if (!PanelShown(panel)) SendMessage(Rack.mainWindow, WM_COMMAND, PanelRow(panel).switchCommand, 0);
}

}  // namespace

std::vector<std::string> LaunchFiles::Paths() const {
  std::vector<std::string> paths;
  for (const std::string* path : {&sound, &midi, &discImage}) {
    if (!path->empty()) paths.push_back(*path);
  }
  return paths;
}

LaunchFileSorting SortLaunchFiles(const std::vector<std::string>& paths, FilesOfNoKind filesOfNoKind) {
  LaunchFileSorting sorting;
  LaunchFiles given;  // the names as given, for the notes
  for (const std::string& name : paths) {
    const std::string path = Absolute(name);
    std::string why;
    const std::optional<RackPlayer> player = PlayerOf(path, why);
    if (!player) {
      if (filesOfNoKind == FilesOfNoKind::Skip) continue;
      return {.files = {}, .notes = {}, .problem = name + ": " + why};
    }
    if (const std::string& first = Slot(given, *player); !first.empty()) {
      sorting.notes.push_back(name + ": left, " + first + " is the " + KindName(*player) + " opened");
      continue;
    }
    Slot(given, *player) = name;
    Slot(sorting.files, *player) = path;
    if (!sorting.files.firstPlayer) sorting.files.firstPlayer = player;
  }
  return sorting;
}

void PrepareLaunchFiles(const LaunchFiles& files) {
  if (!files.discImage.empty()) {
    Rack.shown[RackPanel::Cd] = true;
    OverrideCdDriveSetting(files.discImage);
  }
  if (!files.sound.empty()) Rack.shown[RackPanel::Wave] = true;
  if (!files.midi.empty()) Rack.shown[RackPanel::Midi] = true;
}

void LoadLaunchFiles(const LaunchFiles& files) {
  if (!files.sound.empty()) OpenWaveDeckFile(Wave.tape1, files.sound);
  if (!files.midi.empty()) OpenMidiDeckFile(files.midi);
  if (files.firstPlayer) Shell.LastUsedPlayer = *files.firstPlayer;
}

void OpenLaunchFiles(const LaunchFiles& files) {
  if (!files.discImage.empty()) {
    ShowPanel(RackPanel::Cd);
    OverrideCdDriveSetting(files.discImage);
    ChangeCdDrive();
  }
  if (!files.sound.empty()) ShowPanel(RackPanel::Wave);
  if (!files.midi.empty()) ShowPanel(RackPanel::Midi);
  LoadLaunchFiles(files);
}
