// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/open_media.h"

#include <string>

#include "midi/midi_deck.h"
#include "platform/media/sound_file_types.h"
#include "playlist/m3u_list.h"
#include "playlist/m3u_open.h"
#include "rack/command_ids.h"
#include "rack/media_open.h"
#include "wave/wave_commands.h"

namespace {

// The deck's own files first, then (for the wave decks) every sound the
// device opens, then the playlists other players write.
std::string FilterWithPlaylists(unsigned filterStringId) {
  std::string filter = MediaFileFilter(filterStringId);
  // Each filter is a run of NUL-ended strings closed by an empty one. With that closing NUL left
  // in, a reader would stop here and miss the entries added below.
  filter.pop_back();  // the empty string that ended the list
  if (filterStringId == kWaveFileFilter) {
    std::string patterns;
    for (const std::string& extension : SoundFileExtensions()) {
      // The first extension gets no separator: "wav" and "ogg" would give "*.wav;*.ogg".
      patterns += (patterns.empty() ? "*." : ";*.") + extension;
    }
    // The NULs are appended as single characters, since a literal with NULs inside it would be cut
    // at the first one.
    filter += std::string("All sound files") + '\0' + patterns + '\0';
  }
  // The playlists' filter keeps its own closing empty string, which now ends the whole list.
  return filter + MediaFileFilter(kPlaylistFileFilter);
}

}  // namespace

LResult OpenMediaFile(WindowHandle, unsigned, WParam wParam, LParam) {
  const unsigned command = LowWord(wParam);
  std::string path;
  if (command == kMidiOpen) {
    if (ChooseMediaFileOf(FilterWithPlaylists(kMidiFileFilter), path)) {
      OpenFileOnMidiDeck(path);
    }
  } else if (command == kTape1Open || command == kTape2Open) {
    if (ChooseMediaFileOf(FilterWithPlaylists(kWaveFileFilter), path)) {
      OpenFileOnWaveDeck(command == kTape1Open ? Wave.tape1 : Wave.tape2, path);
    }
  }
  return 0;
}

void OpenFileOnWaveDeck(WaveDeck& deck, const std::string& path) {
  // The name decides before the deck sees the file, so dialog picks of either kind need no test in
  // OpenMediaFile.
  if (IsM3uFileName(path)) {
    OpenM3uOnDeck(deck.deckNumber == 2 ? kTape2Playlist : kTape1Playlist, path);
  } else {
    OpenWaveDeckFile(deck, path);
  }
}

void OpenFileOnMidiDeck(const std::string& path) {
  if (IsM3uFileName(path)) {
    OpenM3uOnDeck(kMidiPlaylist, path);
  } else {
    OpenMidiDeckFile(path);
  }
}
