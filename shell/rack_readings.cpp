// SPDX-License-Identifier: GPL-3.0-or-later
// The displays' readings: the same facts the displays draw, put in words.
#include "shell/rack_readings.h"

#include <cstdio>

#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "midi/midi_commands.h"
#include "midi/midi_deck.h"
#include "wave/deck_display.h"
#include "wave/deck_mci.h"
#include "wave/wave_deck.h"

namespace {

// Builds a spoken line for each display from the players' records and from device queries made at
// that moment. Each reading deals with the missing disc or file first and returns early, so a
// position is asked for only when there is something to play. Both tapes go through ReadDeck, and
// StateWord gives the tapes and MIDI the same words for their state.
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// The part below a second is dropped: 3725900 ms gives t = 3725, read as 01:02:05.
std::string HoursMinutesSeconds(unsigned milliseconds) {
  const unsigned t = milliseconds / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", t / 3600, (t / 60) % 60, t % 60);
  return text;
}

const char* StateWord(DeckState state) {
  switch (state) {
    case Playing:
      return "playing";
    case Paused:
      return "paused";
    case Recording:
      return "recording";
    case Stopped:
      // Stopped leaves the switch for the shared return below, which also covers a value outside
      // the four states.
      break;
  }
  return "stopped";
}

// The format text without the blanks that line it up on the display.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A blank is kept only after a non-blank, so leading blanks vanish and a run shrinks to one; a
    // single blank can remain at the end.
    if (c != ' ' || (!out.empty() && out.back() != ' ')) {
      out += c;
    }
  }
  return out;
}

std::string ReadDeck(const WaveDeck& deck, const char* label) {
  std::string text = label;
  if (!DeckHasFile(deck)) {
    return text + ": no file";
  }
  const unsigned position = static_cast<unsigned>(QueryDeckNumber(deck, "position"));
  text += ": " + DeckFileNameText(deck) + ", " + Squeezed(DeckFormatText(deck)) + ", ";
  // Minutes are not carried into hours: 3725000 ms is passed as 62 and 5.
  text += DeckPositionText(position / 1000 / 60, (position / 1000) % 60);
  if (deck.state != Recording) {
    text += " of " + DeckLengthText(deck);
  }
  return text + ", " + StateWord(deck.state);
}

}  // namespace

std::string ReadCdDisplay() {
  if (!Cd.discReady) {
    return "No disc";
  }
  char mode[20] = "";
  QueryMode(mode, sizeof mode);
  if (std::string(mode) == "open") {
    return "The tray is open";
  }
  const DiscPosition at = QueryPosition(false);
  std::string text = "Track " + TwoDigits(at.track) + ", " + TwoDigits(at.minutes) + ":" + TwoDigits(at.seconds);
  // Playing is taken from the device's mode but paused from the player's own record; a disc that
  // is neither reads as stopped.
  text += std::string(mode) == "playing" ? ", playing" : Cd.paused == 1 ? ", paused" : ", stopped";
  text += Cd.playMode == 1 ? ", random play" : Cd.playMode == 2 ? ", program play" : "";
  text += Cd.repeatMode == 1 ? ", repeat one" : Cd.repeatMode == 2 ? ", repeat all" : "";
  if (const std::string line = CdTextLine(); !line.empty()) {
    text += ". " + line;
  }
  return text;
}

std::string ReadTape1Display() { return ReadDeck(Wave.tape1, "TAPE I"); }
std::string ReadTape2Display() { return ReadDeck(Wave.tape2, "TAPE II"); }

std::string ReadMidiDisplay() {
  if (!MidiHasFile()) {
    return "MIDI: no file";
  }
  const unsigned position = static_cast<unsigned>(QueryMidiMilliseconds("position"));
  return std::string("MIDI: ") + (Midi.path + Midi.nameStart) + ", " + HoursMinutesSeconds(position) + " of " +
         HoursMinutesSeconds(static_cast<unsigned>(Midi.lengthMs)) + ", " + StateWord(Midi.state);
}
