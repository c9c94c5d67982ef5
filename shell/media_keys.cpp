// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the player used last; the requests; what the desktop is shown; the controls.
#include "shell/media_keys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "cd/disc_texts.h"
#include "cd/play_order.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/media/media_tags.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/launch_files.h"
#include "shell/lifecycle.h"
#include "shell/rack_controls.h"
#include "wave/wave_deck.h"

#ifndef JOV_APP_ID
#error "JOV_APP_ID must be defined by the build"
#endif
#ifndef JOV_MIME_TYPES
#error "JOV_MIME_TYPES must be defined by the build"
#endif

namespace {

// --- the player used last ----------------------------------------------------------

struct MenuCommands {
  unsigned first;
  unsigned last;
  RackPlayer player;
};

// The popup menus' items (menus 186 and 230), which no control carries.
const MenuCommands kMenuCommands[] = {
    {kTape1Open, kTape2Info, RackPlayer::Wave},       {kMidiOpen, kMidiInfo, RackPlayer::Midi},
    {kTape2Save, kTape2Save, RackPlayer::Wave},       {kTape1Playlist, kTape2Playlist, RackPlayer::Wave},
    {kMidiPlaylist, kMidiPlaylist, RackPlayer::Midi},
};

const MenuCommands* FindMenuCommand(unsigned commandId) {
  for (const MenuCommands& range : kMenuCommands) {
    if (commandId >= range.first && commandId <= range.last) return &range;
  }
  return nullptr;
}

const Control* FindControl(unsigned commandId, RackPanel* panel) {
  for (const PanelParts& controls : kRackPanelParts) {
    for (const Control& row : controls.controls) {
      if (row.command == commandId) {
        *panel = controls.panel;
        return &row;
      }
    }
  }
  return nullptr;
}

// A button's click carries the button; an accelerator's command says 1 in
// its high word; popup menus and click areas post commands that nothing else
// posts. Everything else is a player's or the shell's own doing.
bool GivenByTheUser(unsigned commandId, WParam wParam, LParam lParam) {
  if (lParam != 0 || HighWord(wParam) == 1 || FindMenuCommand(commandId) != nullptr) return true;
  RackPanel panel = RackPanel::Mixer;
  const Control* row = FindControl(commandId, &panel);
  return row != nullptr && row->clickArea;
}

// --- the requests ----------------------------------------------------------------

struct MediaKeyRow {
  RackPlayer player;
  MediaRequest request;
  unsigned whilePlaying;  // 0: nothing
  unsigned otherwise;
};

// What each player's buttons do for each request. Pause of a CD or MIDI deck
// that does not play would play it (their pause key resumes), so Pause asks
// nothing then; Play of a deck that plays would pause it (TAPE's key toggles),
// or start a playlist's item again (MIDI), so Play asks nothing then.
const MediaKeyRow kMediaKeys[] = {
    {RackPlayer::Cd, MediaRequest::PlayPause, kCdPause, kCdPlay},
    {RackPlayer::Cd, MediaRequest::Play, 0, kCdPlay},
    {RackPlayer::Cd, MediaRequest::Pause, kCdPause, 0},
    {RackPlayer::Cd, MediaRequest::Stop, kCdStop, kCdStop},
    {RackPlayer::Cd, MediaRequest::Next, kCdNext, kCdNext},
    {RackPlayer::Cd, MediaRequest::Previous, kCdPrevious, kCdPrevious},

    {RackPlayer::Wave, MediaRequest::PlayPause, kWavePlay, kWavePlay},
    {RackPlayer::Wave, MediaRequest::Play, 0, kWavePlay},
    {RackPlayer::Wave, MediaRequest::Pause, kWavePlay, 0},
    {RackPlayer::Wave, MediaRequest::Stop, kWaveStop, kWaveStop},

    {RackPlayer::Midi, MediaRequest::PlayPause, kMidiPause, kMidiPlay},
    {RackPlayer::Midi, MediaRequest::Play, 0, kMidiPlay},
    {RackPlayer::Midi, MediaRequest::Pause, kMidiPause, 0},
    {RackPlayer::Midi, MediaRequest::Stop, kMidiStop, kMidiStop},
};

std::string Reply(const std::string& command) {
  char reply[128] = "";
  if (mciSendString(command.c_str(), reply, sizeof reply, nullptr) != 0) return {};
  return reply;
}

bool IsPlaying(RackPlayer player) {
  switch (player) {
    case RackPlayer::Cd:
      return Cd.discReady && CdModeIs("playing");
    case RackPlayer::Wave:
      return ActingDeck().state == Playing;
    case RackPlayer::Midi:
      break;
  }
  return Midi.state == Playing;
}

// What CanPlay tells the desktop: a disc in the drive, a file on the deck (or
// a playlist it plays from).
bool HasSomethingToPlay(RackPlayer player) {
  switch (player) {
    case RackPlayer::Cd:
      return Cd.discReady != 0;
    case RackPlayer::Wave:
      return DeckHasFile(ActingDeck()) || ActingDeck().playsFromPlaylist != 0;
    case RackPlayer::Midi:
      break;
  }
  return MidiHasFile() || Midi.playsFromPlaylist != 0;
}

void OnMediaRequest(MediaRequest request) {
  if (!IsWindow(Rack.mainWindow)) return;
  if (request == MediaRequest::Raise) {
    BringRackToFront();
    return;
  }
  if (request == MediaRequest::Quit) {
    PostMessage(Rack.mainWindow, WM_COMMAND, kClose, 0);
    return;
  }
  const RackPlayer player = Shell.LastUsedPlayer;
  // A key pressed for a player with nothing to play has no effect, as the
  // standard asks while CanPlay is false; the player's own key would say so
  // in a message box, which a key pressed in another window must not raise.
  if (!HasSomethingToPlay(player)) return;
  if (const unsigned command = MediaKeyCommand(player, request, IsPlaying(player)); command != 0) {
    PostMessage(Rack.mainWindow, WM_COMMAND, command, 0);
  }
}

// The place the desktop asks for, in the player used last.
void OnSetPosition(std::int64_t microseconds) {
  const long long ms = microseconds / 1000;
  switch (Shell.LastUsedPlayer) {
    case RackPlayer::Cd:
      SeekCdWithinTrack(ms);
      break;
    case RackPlayer::Wave:
      SeekActingDeckTo(ms);
      break;
    case RackPlayer::Midi:
      SeekMidiDeckTo(ms);
      break;
  }
  RefreshMediaControls();
}

// The desktop's volume is the rack's MASTER, as the mixer panel sets it.
void OnSetVolume(double volume) {
  SetChannelVolumeFraction(kMaster, volume);
  RefreshMediaControls();
}

void Send(unsigned command) { SendMessage(Rack.mainWindow, WM_COMMAND, command, 0); }

// Shuffle is the CD's RANDOM; the decks play in their lists' order.
void OnSetShuffle(bool on) {
  if (Shell.LastUsedPlayer == RackPlayer::Cd && Cd.discReady && (Cd.playMode == 1) != on) Send(kCdRandom);
  RefreshMediaControls();
}

MediaLoop CdLoop() {
  switch (Cd.repeatMode) {
    case 1:
      return MediaLoop::Track;
    case 2:
      return MediaLoop::Playlist;
    default:
      return MediaLoop::None;
  }
}

// A deck's auto repeat plays its file again, or with a playlist the list.
MediaLoop DeckLoop(int autoRepeat, int playsFromPlaylist) {
  if (autoRepeat != 1) return MediaLoop::None;
  return playsFromPlaylist == 1 ? MediaLoop::Playlist : MediaLoop::Track;
}

void OnSetLoop(MediaLoop loop) {
  switch (Shell.LastUsedPlayer) {
    case RackPlayer::Cd:
      // REPEAT steps through off, one and all; at most two presses reach any.
      for (int i = 0; i < 2 && CdLoop() != loop; ++i) Send(kCdRepeat);
      break;
    case RackPlayer::Wave: {
      const WaveDeck& deck = ActingDeck();
      if ((deck.autoRepeat == 1) != (loop != MediaLoop::None)) {
        Send(deck.deckNumber == 2 ? kTape2AutoRepeat : kTape1AutoRepeat);
      }
      break;
    }
    case RackPlayer::Midi:
      if ((Midi.autoRepeat == 1) != (loop != MediaLoop::None)) Send(kMidiAutoRepeat);
      break;
  }
  RefreshMediaControls();
}

void OnOpenUri(const std::string& uri) {
  if (!IsWindow(Rack.mainWindow)) return;
  OpenLaunchFiles(SortLaunchFiles({uri}), kTape1Playlist);
  RefreshMediaControls();
}

// --- what the desktop is shown ------------------------------------------------------

// What a file says of itself, read once for each file loaded.
const MediaTags& TagsOf(const std::string& path) {
  static std::string read;
  static MediaTags tags;
  if (path != read) {
    tags = ReadMediaTags(path);
    read = path;
  }
  return tags;
}

constexpr std::int64_t kFramesPerSecond = 75;  // of a CD

// A field of a reply, held to 0..limit so that no reply can overflow a time.
long Field(const std::string& reply, std::size_t offset, long limit) {
  const long value = std::strtol(reply.c_str() + offset, nullptr, 10);
  return value < 0 ? 0 : value > limit ? limit : value;
}

// "mm:ss:ff" from the given offset of a reply, in microseconds; 0 when the reply is too short.
std::int64_t MinutesSecondsFrames(const std::string& reply, std::size_t offset) {
  if (reply.size() < offset + 8) return 0;
  const std::int64_t frames =
      (std::int64_t{Field(reply, offset, 9999)} * 60 + Field(reply, offset + 3, 59)) * kFramesPerSecond +
      Field(reply, offset + 6, kFramesPerSecond - 1);
  return frames * 1'000'000 / kFramesPerSecond;
}

// A reply of milliseconds (a deck's position), in microseconds.
std::int64_t Milliseconds(const std::string& reply) { return std::int64_t{Field(reply, 0, 0x7FFFFFFF)} * 1000; }

MediaTrack DescribeCd() {
  MediaTrack track;
  const int number = Cd.discReady ? CurrentTrack() : -1;
  track.canPlay = track.canPause = track.canGoNext = track.canGoPrevious = Cd.discReady != 0;
  track.shuffle = Cd.playMode == 1;
  track.loop = CdLoop();
  if (number < 1) return track;
  track.present = true;
  const std::string mode = Reply("status cdaudio mode");
  track.playback = mode == "playing" ? MediaPlayback::Playing
                   : Cd.paused       ? MediaPlayback::Paused
                                     : MediaPlayback::Stopped;
  track.id = std::string("cd_") + Cd.discId + "_" + std::to_string(number);
  track.trackNumber = number;
  // The texts the display shows (the disc title file's, else the disc's
  // CD-Text): the track's description is the title, the disc's title the
  // album; a track without a description is told by its number.
  const bool known = Cd.discKnown == 1;
  const std::string description = ShownTrackText(Cd.discId, known, number);
  track.title = !description.empty() ? description : "Track " + std::to_string(number);
  const DiscCredits credits = ShownDiscCredits(Cd.discId, known, number);
  track.artist = credits.artist;
  track.album = credits.album;
  track.canSeek = mode == "playing";
  const std::string length = Reply("status cdaudio length track " + std::to_string(number));
  track.lengthMicroseconds = MinutesSecondsFrames(length, 0);
  // "tt:mm:ss:ff": the place within the track the device stands in.
  const std::string position = Reply("status cdaudio position");
  if (std::atoi(position.c_str()) == number) {
    track.positionMicroseconds = MinutesSecondsFrames(position, 3);
  }
  return track;
}

MediaTrack DescribeFile(const std::string& path, int nameStart, DeckState state, int lengthMs, const char* alias,
                        bool playsFromPlaylist) {
  MediaTrack track;
  track.canPlay = track.canPause = !path.empty() || playsFromPlaylist;
  if (path.empty()) return track;
  track.present = true;
  track.playback = state == Playing  ? MediaPlayback::Playing
                   : state == Paused ? MediaPlayback::Paused
                                     : MediaPlayback::Stopped;
  char id[48];
  std::snprintf(id, sizeof id, "%s_%016zx", alias, std::hash<std::string>{}(path));
  track.id = id;
  // The file's own title, else its name.
  const MediaTags& tags = TagsOf(path);
  const std::size_t start = nameStart > 0 && static_cast<std::size_t>(nameStart) <= path.size() ? nameStart : 0;
  track.title = tags.title.empty() ? path.substr(start) : tags.title;
  track.artist = tags.artist;
  track.album = tags.album;
  track.canSeek = true;
  if (path.front() == '/') track.filePath = path;
  track.lengthMicroseconds = static_cast<std::int64_t>(std::max(lengthMs, 0)) * 1000;
  track.positionMicroseconds = Milliseconds(Reply(std::string("status ") + alias + " position"));
  return track;
}

}  // namespace

std::optional<RackPlayer> PlayerOfCommand(unsigned commandId) {
  if (const MenuCommands* range = FindMenuCommand(commandId); range != nullptr) return range->player;
  RackPanel panel = RackPanel::Mixer;
  if (FindControl(commandId, &panel) == nullptr) return std::nullopt;
  return PartsOf(panel).player;
}

void NoteDropOnPanel(RackPanel panel) {
  if (const std::optional<RackPlayer> player = PartsOf(panel).player) Shell.LastUsedPlayer = *player;
}

void NoteUsedPlayer(WParam wParam, LParam lParam) {
  const unsigned commandId = LowWord(wParam);
  if (!GivenByTheUser(commandId, wParam, lParam)) return;
  if (const std::optional<RackPlayer> player = PlayerOfCommand(commandId)) Shell.LastUsedPlayer = *player;
}

unsigned MediaKeyCommand(RackPlayer player, MediaRequest request, bool playing) {
  for (const MediaKeyRow& row : kMediaKeys) {
    if (row.player == player && row.request == request) return playing ? row.whilePlaying : row.otherwise;
  }
  return 0;
}

MediaTrack DescribePlayer(RackPlayer player) {
  MediaTrack track;
  switch (player) {
    case RackPlayer::Cd:
      track = DescribeCd();
      break;
    case RackPlayer::Wave: {
      const WaveDeck& deck = ActingDeck();
      track =
          DescribeFile(deck.path, deck.nameStart, deck.state, deck.lengthMs, deck.alias, deck.playsFromPlaylist != 0);
      track.loop = DeckLoop(deck.autoRepeat, deck.playsFromPlaylist);
      break;
    }
    case RackPlayer::Midi:
      track = DescribeFile(MidiHasFile() ? std::string(Midi.path) : std::string(), Midi.nameStart, Midi.state,
                           Midi.lengthMs, Midi.alias, Midi.playsFromPlaylist != 0);
      track.loop = DeckLoop(Midi.autoRepeat, Midi.playsFromPlaylist);
      break;
  }
  track.volume = ChannelVolumeFraction(kMaster);
  return track;
}

// --- the controls ---------------------------------------------------------------------

namespace {

// The types the program opens, as the desktop entry claims them ("a,b,c").
std::vector<std::string> MimeTypes() {
  std::vector<std::string> types;
  const std::string list = JOV_MIME_TYPES;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) types.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return types;
}

}  // namespace

bool StartRackMediaControls() {
  if (!StartMediaControls({.name = "jov300",
                           .identity = kRackTitle,
                           .desktopEntry = JOV_APP_ID,
                           .mimeTypes = MimeTypes(),
                           .onRequest = OnMediaRequest,
                           .onSetPosition = OnSetPosition,
                           .onSetVolume = OnSetVolume,
                           .onSetShuffle = OnSetShuffle,
                           .onSetLoop = OnSetLoop,
                           .onOpenUri = OnOpenUri})) {
    return false;
  }
  RefreshMediaControls();
  return true;
}

void RefreshMediaControls() {
  if (MediaControlsRunning()) PublishMediaTrack(DescribePlayer(Shell.LastUsedPlayer));
}

void StopRackMediaControls() { StopMediaControls(); }
