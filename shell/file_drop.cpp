// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_drop.h"

#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "platform/media/media_file_kind.h"
#include "platform/window/drop_files.h"
#include "playlist/files_on_deck.h"
#include "playlist/m3u_list.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/launch_files.h"
#include "shell/media_keys.h"
#include "shell/open_media.h"
#include "shell/rack_panels.h"
#include "wave/wave_commands.h"

namespace {

// Of several files, those of the deck's kind by what they hold; the others
// are told in one message.
std::vector<std::string> FilesOfKind(const std::vector<std::string>& paths, MediaFileKind kind, const char* word,
                                     std::vector<std::string>& told) {
  std::vector<std::string> kept;
  for (const std::string& path : paths) {
    std::string why;
    const MediaFileKind found = KindOfMediaFile(path, why);
    if (found == kind) {
      kept.push_back(path);
    } else {
      told.push_back(path + ": " + (found == MediaFileKind::None ? why : std::string("not a ") + word));
    }
  }
  return kept;
}

}  // namespace

// The MIDI deck has one place for files, wherever on its panel they land.
void DropOnMidiPanel(int, int, const std::vector<std::string>& paths) {
  if (paths.size() == 1 && IsM3uFileName(paths.front())) {
    OpenFileOnMidiDeck(paths.front());
    return;
  }
  if (paths.size() == 1 && !IsMidiFileName(paths.front())) {
    OpenDroppedMidiFile(paths.front());  // tells that it is no MIDI file
    return;
  }
  std::vector<std::string> told;
  const std::vector<std::string> songs =
      paths.size() == 1 ? paths : FilesOfKind(paths, MediaFileKind::Midi, "MIDI file", told);
  for (const std::string& line : PlayFilesOnDeck(kMidiPlaylist, songs)) told.push_back(line);
  TellUnopenedFiles(told);
}

// A playlist becomes the current list of the deck it lands on; sounds play
// there, the first at once.
void DropOnWaveDecks(int x, int y, const std::vector<std::string>& paths) {
  WaveDeck& deck = WaveDeckAt(x, y);
  if (paths.size() == 1 && IsM3uFileName(paths.front())) {
    OpenFileOnWaveDeck(deck, paths.front());
    return;
  }
  std::vector<std::string> told;
  const std::vector<std::string> sounds =
      paths.size() == 1 ? paths : FilesOfKind(paths, MediaFileKind::Sound, "sound file", told);
  for (const std::string& line : PlayFilesOnDeck(deck.deckNumber == 2 ? kTape2Playlist : kTape1Playlist, sounds)) {
    told.push_back(line);
  }
  TellUnopenedFiles(told);
}

LResult OnDropFiles(WindowHandle, unsigned, WParam wParam, LParam) {
  auto drop = reinterpret_cast<DropHandle>(wParam);
  const std::vector<std::string> files = DroppedFiles(drop);
  Point point;
  const bool placed = DragQueryPoint(drop, &point);
  DragFinish(drop);
  if (files.empty() || !placed || point.x < 0 || point.x >= kPanelWidth) {
    return 0;
  }
  for (const PanelParts& target : kRackPanelParts) {
    const int top = PanelTop(target.panel);
    if (target.takeDrop != nullptr && PanelShown(target.panel) && point.y >= top &&
        point.y < top + PanelHeight(target.panel)) {
      NoteDropOnPanel(target.panel);
      target.takeDrop(point.x, point.y - top, files);
      return 0;
    }
  }
  return 0;
}
