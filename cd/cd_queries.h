// SPDX-License-Identifier: GPL-3.0-or-later
// What the CD player asks the cdaudio device, and the replies read back.
#pragma once

// A track's length as the player counts it: minutes and seconds of the
// "mm:ss:ff" reply, a seconds value of 0 read as 59.
struct TrackLength {
  int minutes;
  int seconds;
  int frames;
};

// A place on the disc, "tt:mm:ss:ff" read as track, minutes and seconds.
struct DiscPosition {
  int track;
  int minutes;
  int seconds;
};

// "status cdaudio mode" into reply.
void QueryMode(char* reply, unsigned size);
// "status cdaudio mode" is exactly this word.
bool CdModeIs(const char* mode);

TrackLength QueryTrackLength(int track);

// The end of a track as a play range names it: its length to the whole
// second at or after its last frame, which the device reads as the track's end.
struct TrackEnd {
  int minutes;
  int seconds;
};
TrackEnd PlayEndOf(const TrackLength& length);

// "status cdaudio position", or "status cdaudio start position".
DiscPosition QueryPosition(bool startPosition);

// Sends a command that has no reply; with notify, the main window gets its notice.
void SendCdCommand(const char* command, bool notify = false);

// The number at the start of text as text-to-integer conversion reads it
// (blanks, a sign, digits), held to the range of int.
int ReadNumber(const char* text);
// The number at a fixed offset of a reply; 0 when the reply is shorter.
int NumberAt(const char* reply, int offset);
