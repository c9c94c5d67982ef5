// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/files_on_deck.h"

#include <filesystem>

#include "midi/midi_deck.h"
#include "playlist/current_list.h"
#include "playlist/deck_handover.h"
#include "playlist/editor_scratch.h"
#include "playlist/playlist_decks.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "wave/wave_commands.h"
#include "wave/wave_deck.h"

namespace {

// Opens a single file directly on a deck, or writes several as the deck's current list and hands
// that list over before play. The files are cut to the limit first; when the list cannot be
// written, the first file is opened alone. Reasons for files left behind are gathered as sentences
// for the caller.
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The deck's Open, then its play key: the file's own, not a list's.
void OpenAndPlay(unsigned target, const std::string& path) {
  if (target == kMidiPlaylist) {
    OpenMidiDeckFile(path);
    // Play is reached only when the deck now holds this very path, so a failed open does not start
    // a different file loaded earlier.
    if (MidiHasFile() && path == Midi.path) PlaylistDecks.play(target);
    return;
  }
  WaveDeck& deck = target == kTape2Playlist ? Wave.tape2 : Wave.tape1;
  OpenWaveDeckFile(deck, path);
  if (deck.path == path) PlaylistDecks.play(target);
}

}  // namespace

std::vector<std::string> PlayFilesOnDeck(unsigned target, std::vector<std::string> paths) {
  std::vector<std::string> told;
  if (paths.empty()) return told;
  const PlaylistKind kind = PlaylistTargetKind(target);
  if (paths.size() > static_cast<std::size_t>(kMaxPlaylistFiles)) {
    const std::size_t beyond = paths.size() - kMaxPlaylistFiles;
    // With 53 paths, beyond is 3 and paths[50] is the first one left out; the message must be
    // built before the resize drops it.
    told.push_back("A playlist holds at most 50 files: " +
                   (beyond == 1 ? NameOf(paths.back()) + " was left out."
                                : "the last " + std::to_string(beyond) + " files, from " +
                                      NameOf(paths[kMaxPlaylistFiles]) + " on, were left out."));
    paths.resize(kMaxPlaylistFiles);
  }
  if (paths.size() == 1) {
    OpenAndPlay(target, paths.front());
    return told;
  }
  // The check runs before the write as it can name a cause; a write that fails without one gets
  // the general text.
  std::string problem = ListFileWriteProblem(kind);
  if (problem.empty() && !WriteCurrentList(kind, paths)) problem = ListFilePath(kind) + " could not be written";
  if (!problem.empty()) {
    // Without a list the deck still plays the first file.
    told.push_back("The files after " + NameOf(paths.front()) + " cannot follow it: " + problem + ".");
    OpenAndPlay(target, paths.front());
    return told;
  }
  if (HandCurrentListToDeck(target)) PlaylistDecks.play(target);
  return told;
}
