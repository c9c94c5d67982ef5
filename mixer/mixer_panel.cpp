// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer panel's buttons and the mixer's change notices.
#include "mixer/mixer_panel.h"
#include "mixer/mixer_device.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_state.h"
#include "rack/command_ids.h"

namespace {

// Turns the panel's button commands and the mixer's change notices into changes of the shared
// Mixer record, then redraws what shows them. The buttons act on the selected channel; a notice
// names a control, which is matched to a channel, read from the card and redrawn. Selecting a
// channel redraws the old label before the stored index moves on, since afterwards the old index
// is gone.
void SelectChannel(int channel) {
  DrawChannelLabel(Mixer.selectedChannel, false);
  Mixer.selectedChannel = channel;
  DrawChannelLabel(Mixer.selectedChannel, true);
  DrawRackLamps();
  DrawBalanceMarker();
}

}  // namespace

LResult MuteCommand(WindowHandle, unsigned, WParam, LParam) {
  MixerChannel& ch = Mixer.channels[Mixer.selectedChannel];
  ch.muted = ch.muted == 1 ? 0 : 1;
  DrawRackLamps();
  // The write sends the mute held in the record, so the toggle has to come first.
  WriteChannelMute(Mixer.selectedChannel);
  DrawChannelBars(Mixer.selectedChannel);
  return 0;
}

LResult VolumeCommand(WindowHandle, unsigned, WParam wParam, LParam) {
  const bool up = LowWord(wParam) == kVolumeUp;
  StepChannelVolume(Mixer.selectedChannel, up ? StepDirection::Up : StepDirection::Down);
  DrawBalanceMarker();
  return 0;
}

LResult PreviousChannelCommand(WindowHandle, unsigned, WParam, LParam) {
  // Wraps at the ends: from channel 0 the previous one is 5.
  SelectChannel(Mixer.selectedChannel == 0 ? kChannelCount - 1 : Mixer.selectedChannel - 1);
  return 0;
}

LResult NextChannelCommand(WindowHandle, unsigned, WParam, LParam) {
  SelectChannel(Mixer.selectedChannel == kChannelCount - 1 ? 0 : Mixer.selectedChannel + 1);
  return 0;
}

LResult OnMixerControlChange(WindowHandle, unsigned, WParam, LParam lParam) {
  const ChannelControl found = FindChannelByControl(static_cast<std::uint32_t>(lParam));
  if (found.match == ControlMatch::Volume) {
    ReadChannelLevels(found.channel);
    DrawChannelBars(found.channel);
    DrawBalanceMarker();
  } else if (found.match == ControlMatch::Mute) {
    ReadChannelMute(found.channel);
    DrawChannelBars(found.channel);
    DrawRackLamps();
  }
  return 0;
}
