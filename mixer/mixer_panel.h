// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer panel and the mixer device map, as the rest of the program uses them.
#pragma once

#include "platform/core/types.h"

enum class StepDirection { Up, Down };

// Channel indices: the order of the panel labels.
enum MixerChannelIndex {
  kMaster = 0,
  kMidiChannel = 1,
  kWaveChannel = 2,
  kCdChannel = 3,
  kLineChannel = 4,
  kMicChannel = 5,
  kChannelCount = 6
};

// 1 when the mixer is open and mapped.
int OpenMixer();
void CloseMixer();

// The panel's live parts over the painted panel: WM_PAINT calls it after the backgrounds.
void PaintMixerPanel();
// The MIDI, wave and CD panel lamps and the selected channel's mute lamp.
void DrawRackLamps();
// One step of a channel's volume, written to the mixer and shown; the deck
// and CD volume buttons use it on their own channels.
void StepChannelVolume(int channel, StepDirection direction);
// A channel's level as a fraction, 0 at its minimum and 1 at its maximum (of
// its louder side), as the desktop's volume reads it.
double ChannelVolumeFraction(int channel);
// Sets the louder side to the fraction and the other side in proportion, so
// the balance stays; written to the mixer and shown, as a step would be.
void SetChannelVolumeFraction(int channel, double fraction);
// One balance step of the selected channel.
void StepBalanceLeft();
void StepBalanceRight();
// One balance step of any channel, written and shown: what the balance keys
// do to the selected one.
enum class BalanceSide { Left, Right };
void StepChannelBalance(int channel, BalanceSide side);

LResult MuteCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);             // 5003
LResult VolumeCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);           // 5004, 5005
LResult PreviousChannelCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 5008
LResult NextChannelCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 5009
// MM_MIXM_CONTROL_CHANGE: lParam is the control identifier.
LResult OnMixerControlChange(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Held-button steps of the balance buttons.
LResult StepBalanceLeftCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 5006
LResult StepBalanceRightCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 5007

// Held-button steps of the deck and CD volume buttons: one step of their own
// channel, whichever channel the panel has selected.
LResult MidiVolumeDownStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 6007
LResult MidiVolumeUpStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);    // 6008
LResult WaveVolumeDownStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7006
LResult WaveVolumeUpStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);    // 7007
LResult CdVolumeDownStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);    // 8009
LResult CdVolumeUpStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 8010

// REC.INPUT: the dialog that fits the card's recording-source control, one
// source (a multiplexer) or several (a mixer-type list). SYNC.REC works on
// tape2 and lives with the wave decks.
LResult ShowRecordInputDialog(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7027
