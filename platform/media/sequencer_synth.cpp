// SPDX-License-Identifier: GPL-3.0-or-later
// The FluidSynth side of the sequencer. Sections: setting up; playing.
#include "platform/media/sequencer_synth.h"

#include <fluidsynth.h>

#include <mutex>

#include "platform/mci/mci_error_detail.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/audio_engine.h"
#include "platform/media/sequencer_soundfont.h"
#include "platform/media/soundfont_loudness.h"

namespace {

constexpr int kChannels = 16;
// FluidSynth's own gain; what the SoundFont needs beyond it is its loudness gain, applied by the transport.
constexpr double kGain = 0.4;
// Frames rendered and thrown away after a cut: FluidSynth renders in blocks
// of 64, so what it rendered of its current block before the cut goes.
constexpr std::size_t kCutFrames = 128;

// FluidSynth reports to standard error unless told otherwise; the platform reports through its codes.
void SilenceFluidSynthLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

struct SequencerSynth::State {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;

  ~State() {
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
  }
};

// --- setting up -----------------------------------------------------------------

namespace {

// A synthesizer at the engine's mix rate, with no SoundFont yet.
unsigned NewSynthState(fluid_settings_t*& settings, fluid_synth_t*& synth) {
  SilenceFluidSynthLog();
  settings = new_fluid_settings();
  if (settings == nullptr) return MCIERR_OUT_OF_MEMORY;
  fluid_settings_setnum(settings, "synth.sample-rate", AudioEngine::kMixRate);
  fluid_settings_setnum(settings, "synth.gain", kGain);
  // Only the render thread calls it once it is made.
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  // Pinning several megabytes of samples per open device is not worth a page fault saved.
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // Rendering on helper threads would only add wake-ups to a block of 512 frames.
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  synth = new_fluid_synth(settings);
  return synth == nullptr ? unsigned{MCIERR_OUT_OF_MEMORY} : 0u;
}

}  // namespace

unsigned SequencerSynth::CreateWithFont(const std::string& path, std::unique_ptr<SequencerSynth>& synth) {
  auto state = std::make_unique<State>();
  if (unsigned error = NewSynthState(state->settings, state->synth)) return error;
  if (!fluid_is_soundfont(path.c_str()) || fluid_synth_sfload(state->synth, path.c_str(), 1) == FLUID_FAILED) {
    return MCIERR_NO_SOUNDFONT;
  }
  synth.reset(new SequencerSynth(std::move(state), path));
  return 0;
}

unsigned SequencerSynth::Create(std::unique_ptr<SequencerSynth>& synth) { return Create(SoundFontCandidates(), synth); }

unsigned SequencerSynth::Create(const std::vector<std::string>& soundFonts, std::unique_ptr<SequencerSynth>& synth) {
  auto state = std::make_unique<State>();
  if (unsigned error = NewSynthState(state->settings, state->synth)) return error;

  std::string tried;
  for (const std::string& path : soundFonts) {
    if (!fluid_is_soundfont(path.c_str())) {
      tried += "; " + path + " is no SoundFont";
      continue;
    }
    if (fluid_synth_sfload(state->synth, path.c_str(), 1) == FLUID_FAILED) {
      tried += "; " + path + " does not load";
      continue;
    }
    synth.reset(new SequencerSynth(std::move(state), path));
    synth->loudnessGain_ = SoundFontLoudnessGain(path);
    return 0;
  }
  SetMciErrorDetail(tried.empty() ? std::string("no SoundFont to try") : "tried " + tried.substr(2));
  return MCIERR_NO_SOUNDFONT;
}

SequencerSynth::SequencerSynth(std::unique_ptr<State> state, std::string soundFont)
    : state_(std::move(state)), soundFont_(std::move(soundFont)) {}

SequencerSynth::~SequencerSynth() = default;

// --- playing ----------------------------------------------------------------------

void SequencerSynth::Reset() {
  // In this order: FluidSynth's reset lets the voices release, which would undo a sound-off before it.
  fluid_synth_system_reset(state_->synth);
  fluid_synth_all_sounds_off(state_->synth, -1);
  float discarded[kCutFrames * 2];
  Render(discarded, kCutFrames);
}

void SequencerSynth::Send(const MidiEvent& event, const MidiSong& song) {
  fluid_synth_t* synth = state_->synth;
  const int channel = event.status & 0x0F;
  switch (event.status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth, channel, event.data1);
      break;
    case 0x90:
      // A note-on of velocity 0 is a note-off; FluidSynth takes it so.
      fluid_synth_noteon(synth, channel, event.data1, event.data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth, channel, event.data1, event.data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, event.data1, event.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, event.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, channel, event.data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth, channel, event.data1 | (event.data2 << 7));
      break;
    case 0xF0: {
      if (event.status != 0xF0 || event.size == 0) break;
      // The file's bytes follow the F0 and end with F7, which FluidSynth wants neither of.
      const char* data = reinterpret_cast<const char*>(song.sysex.data() + event.value);
      int size = static_cast<int>(event.size);
      if (static_cast<unsigned char>(data[size - 1]) == 0xF7) --size;
      if (size > 0) fluid_synth_sysex(synth, data, size, nullptr, nullptr, nullptr, 0);
      break;
    }
    default:
      break;
  }
}

void SequencerSynth::Release() {
  for (int channel = 0; channel < kChannels; ++channel) {
    fluid_synth_cc(state_->synth, channel, 64, 0);  // sustain pedal up
    fluid_synth_cc(state_->synth, channel, 66, 0);  // sostenuto pedal up
  }
  fluid_synth_all_notes_off(state_->synth, -1);
}

void SequencerSynth::Render(float* out, std::size_t frames) {
  if (frames == 0) return;
  fluid_synth_write_float(state_->synth, static_cast<int>(frames), out, 0, 2, out, 1, 2);
}

bool SequencerSynth::Sounding() const { return fluid_synth_get_active_voice_count(state_->synth) > 0; }
