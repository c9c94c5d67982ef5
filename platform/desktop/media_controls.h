// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's media controls: the program as a media player on the session
// bus (MPRIS 2, "org.mpris.MediaPlayer2.<name>" at /org/mpris/MediaPlayer2,
// with the root and the Player interfaces), which media keys, panels and
// applets of the desktop use.
//
// What the desktop asks arrives as a MediaRequest for the program to carry
// out; what the program shows of its player is published as a MediaTrack,
// and the properties that changed are signalled (PropertiesChanged).
// Position is read from the last published track, never signalled; a jump of
// it, or a place the desktop asked for, is signalled as Seeked.
//
// Thread: UI thread only, after the window system has started; requests are
// delivered from the message loop. Without a session bus nothing is done and
// the program runs as it would without the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class MediaRequest {
  PlayPause,
  Play,
  Pause,
  Stop,
  Next,
  Previous,
  Raise,  // bring the window to the front
  Quit,   // end the program as its close key does; not while a modal window is up
};

enum class MediaPlayback { Stopped, Playing, Paused };

// LoopStatus: the item again (Track), the whole list or disc again (Playlist).
enum class MediaLoop { None, Track, Playlist };

// The player's current item as the desktop is to show it.
struct MediaTrack {
  MediaPlayback playback = MediaPlayback::Stopped;
  // False: nothing is loaded (no disc, an empty deck); the rest is not read.
  bool present = false;
  // Names the item among the program's items: letters, digits and '_' only,
  // e.g. "cd_3" or "tape1"; a new item gets a new id.
  std::string id;
  std::string title;
  std::string artist;                     // empty: none
  std::string album;                      // empty: none
  std::string artUrl;                     // a picture of the item, as a URL; empty: none
  int trackNumber = 0;                    // 0: none
  std::string filePath;                   // absolute; empty for an item that is no file (a CD track)
  std::int64_t lengthMicroseconds = 0;    // 0: unknown
  std::int64_t positionMicroseconds = 0;  // where the item stands now
  bool canPlay = false;
  bool canPause = false;
  bool canGoNext = false;
  bool canGoPrevious = false;
  bool canSeek = false;  // a place in the item can be asked for
  // Of the player rather than the item, published with it.
  double volume = 1.0;  // 0 to 1, the level the player is heard at
  bool shuffle = false;
  MediaLoop loop = MediaLoop::None;

  bool operator==(const MediaTrack&) const = default;
};

struct MediaControlsSetup {
  std::string name;          // the bus name's last part: "jov300"
  std::string identity;      // the player's name as people read it
  std::string desktopEntry;  // the desktop entry's file name without ".desktop"
  // SupportedMimeTypes: the types the program opens ("audio/x-wav", ...).
  std::vector<std::string> mimeTypes;
  void (*onRequest)(MediaRequest request) = nullptr;
  // The desktop asks for a place in the published item, already checked: 0 to
  // its length, the item still the one published. A Seeked signal follows
  // with the next publication, whatever the distance.
  void (*onSetPosition)(std::int64_t microseconds) = nullptr;
  // Volume, held to 0 to 1.
  void (*onSetVolume)(double volume) = nullptr;
  void (*onSetShuffle)(bool on) = nullptr;
  void (*onSetLoop)(MediaLoop loop) = nullptr;
  // OpenUri with a file:// URI (others are refused with an error to the caller).
  void (*onOpenUri)(const std::string& uri) = nullptr;
};

// Takes "org.mpris.MediaPlayer2.<name>" (or, when another copy holds it,
// "org.mpris.MediaPlayer2.<name>.instance<pid>", as the standard has it) and
// publishes the objects. False without a session bus, or when the bus refuses.
bool StartMediaControls(const MediaControlsSetup& setup);
// True between a successful start and the stop.
bool MediaControlsRunning();
// The bus name taken, "" when not running.
std::string MediaControlsBusName();
// Publishes the player's item; the properties it changes are signalled.
void PublishMediaTrack(const MediaTrack& track);
// Gives the name up and removes the objects.
void StopMediaControls();
