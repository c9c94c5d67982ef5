#include "rack/rack_state.h"

RackState Rack;

void ResetRack() { Rack = RackState{}; }

void ComputePanelTops() {
  Rack.MixerTop = 0;
  Rack.MidiTop = kMixerHeight;
  Rack.WaveTop = Rack.MidiOn ? Rack.MidiTop + kMidiHeight : Rack.MidiTop;
  Rack.CdTop = Rack.WaveOn ? Rack.WaveTop + kWaveHeight : Rack.WaveTop;
  Rack.FooterTop = Rack.CDAudioOn ? Rack.CdTop + kCdHeight : Rack.CdTop;
}

int RackHeight() {
  return kMixerHeight + kFooterHeight + (Rack.MidiOn ? kMidiHeight : 0) + (Rack.WaveOn ? kWaveHeight : 0) +
         (Rack.CDAudioOn ? kCdHeight : 0);
}

bool PanelShown(RackPanel panel) {
  switch (panel) {
    case RackPanel::Midi:
      return Rack.MidiOn;
    case RackPanel::Wave:
      return Rack.WaveOn;
    case RackPanel::Cd:
      return Rack.CDAudioOn;
    default:
      return true;
  }
}

int PanelTop(RackPanel panel) {
  switch (panel) {
    case RackPanel::Midi:
      return Rack.MidiTop;
    case RackPanel::Wave:
      return Rack.WaveTop;
    case RackPanel::Cd:
      return Rack.CdTop;
    case RackPanel::Footer:
      return Rack.FooterTop;
    default:
      return Rack.MixerTop;
  }
}
