// SPDX-License-Identifier: GPL-3.0-or-later
// Every test of the rack starts from the program's start state: each
// subsystem's record is put back by its own reset before the test runs, so
// no test depends on what an earlier one left behind.
#include <gtest/gtest.h>

#include "cd/cd_player.h"
#include "devices/device_changes.h"
#include "enhancement/enhancement.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_state.h"
#include "platform/media/effect_control.h"
#include "platform/ports/ports.h"
#include "playlist/playlist_editor.h"
#include "rack/rack_state.h"
#include "shell/shell_state.h"
#include "wave/wave_deck.h"

namespace {

class FreshRackState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ResetRack();
    ResetShell();
    ResetMixer();
    ResetWaveDecks();
    ResetMidiDeck();
    ResetCdPlayer();
    ResetPlaylistEditor();
    ResetEnhancementState();
    ResetDevices();
    // A chip fresh from its reset, made from the test's own settings.
    ResetPortBackend();
    SharedEffectControl().Set({});
  }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRackState);
  return true;
}();

}  // namespace
