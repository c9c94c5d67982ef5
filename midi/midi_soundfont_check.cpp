// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_soundfont_check.h"

#include <string>

#include "midi/midi_deck.h"
#include "platform/media/sequencer_soundfont.h"
#include "platform/window/message_box.h"
#include "rack/rack_state.h"

// Surveys the named SoundFont only when one is set and differs from the last one warned of, then
// records it and shows the box; only the latest bad name is remembered, so a usable one in between
// does not reset it.
void WarnOfUnusableSoundFontSetting() {
  const std::string named = NamedSoundFont();
  if (named.empty() || named == Midi.soundFontWarnedOf || SurveySoundFont(named).soundFont) {
    return;
  }
  Midi.soundFontWarnedOf = named;
  const std::string text = "The SoundFont named under [Devices] SoundFont in jov.ini cannot be used:\n" + named +
                           "\n\nIt is missing or is no SoundFont. MIDI files play with the best SoundFont "
                           "installed instead.";
  MessageBox(Rack.mainWindow, text.c_str(), "MIDI", MB_ICONWARNING);
}
