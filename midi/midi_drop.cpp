// SPDX-License-Identifier: GPL-3.0-or-later
// A file dropped on the MIDI panel.
#include <string>

#include "midi/midi_deck.h"
#include "platform/mci/mci_errors.h"
#include "rack/media_helpers.h"

void OpenDroppedMidiFile(const std::string& path) {
  if (!IsMidiFileName(path)) {
    // Told as the sequencer tells a file it cannot read as MIDI.
    MciErrorBox(MCIERR_NOT_MIDI_FILE);
    return;
  }
  OpenMidiDeckFile(path);
}
