// The mixer panel's buttons and the mixer's change notices.
#include "mixer/mixer_channels.h"
#include "mixer/mixer_device.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_panel.h"

namespace {

constexpr unsigned kVolumeUpCommand = 5004;

void SelectChannel(int channel) {
  DrawChannelLabel(selectedChannel, false);
  selectedChannel = channel;
  DrawChannelLabel(selectedChannel, true);
  DrawRackLamps();
  DrawBalanceMarker();
}

}  // namespace

LResult MuteCommand(WindowHandle, unsigned, WParam, LParam) {
  MixerChannel& ch = MixerChannels[selectedChannel];
  ch.muted = ch.muted == 1 ? 0 : 1;
  DrawRackLamps();
  WriteChannelMute(selectedChannel);
  DrawChannelBars(selectedChannel);
  return 0;
}

LResult VolumeCommand(WindowHandle, unsigned, WParam wParam, LParam) {
  const bool up = LowWord(wParam) == kVolumeUpCommand;
  StepChannelVolume(selectedChannel, up ? StepDirection::Up : StepDirection::Down);
  DrawBalanceMarker();
  return 0;
}

LResult PreviousChannelCommand(WindowHandle, unsigned, WParam, LParam) {
  SelectChannel(selectedChannel == 0 ? kChannelCount - 1 : selectedChannel - 1);
  return 0;
}

LResult NextChannelCommand(WindowHandle, unsigned, WParam, LParam) {
  SelectChannel(selectedChannel == kChannelCount - 1 ? 0 : selectedChannel + 1);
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
