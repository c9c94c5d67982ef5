// The FluidSynth side of the sequencer. Sections: setting up; playing.
#include "platform/media/sequencer_synth.h"

#include <fluidsynth.h>

#include <mutex>

#include "platform/mci/mci_error_detail.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/library_messages.h"
#include "platform/media/audio_engine.h"
#include "platform/media/sequencer_soundfont.h"

namespace {

constexpr int kChannels = 16;
// FluidSynth's default gain of 0.2 leaves General MIDI songs far quieter than wave files.
constexpr double kGain = 0.4;
// Frames rendered and thrown away after a cut: the rest of the block FluidSynth
// rendered before it, and one block in which the cut takes effect.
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
  fluid_player_t* player = nullptr;

  ~State() {
    if (player != nullptr) delete_fluid_player(player);
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
  }
};

// --- setting up -----------------------------------------------------------------

unsigned SequencerSynth::Create(std::unique_ptr<SequencerSynth>& synth) {
  SilenceFluidSynthLog();
  auto state = std::make_unique<State>();
  state->settings = new_fluid_settings();
  if (state->settings == nullptr) return MCIERR_OUT_OF_MEMORY;
  fluid_settings_setnum(state->settings, "synth.sample-rate", AudioEngine::kMixRate);
  fluid_settings_setnum(state->settings, "synth.gain", kGain);
  // The transport's lock already serializes every call.
  fluid_settings_setint(state->settings, "synth.threadsafe-api", 0);
  // Pinning several megabytes of samples per open device is not worth a page fault saved.
  fluid_settings_setint(state->settings, "synth.lock-memory", 0);
  fluid_settings_setstr(state->settings, "player.timing-source", "sample");
  // A reset at the player's own end would cut the release of the last notes.
  fluid_settings_setint(state->settings, "player.reset-synth", 0);
  state->synth = new_fluid_synth(state->settings);
  if (state->synth == nullptr) return MCIERR_OUT_OF_MEMORY;

  QuietMediaLibraries();
  std::string tried;
  for (const std::string& path : SoundFontCandidates()) {
    if (!fluid_is_soundfont(path.c_str())) {
      tried += "; " + path + " is no SoundFont";
      continue;
    }
    if (fluid_synth_sfload(state->synth, path.c_str(), 1) == FLUID_FAILED) {
      const std::string message = TakeLibraryMessage();
      tried += "; " + path + " does not load" + (message.empty() ? "" : " (" + message + ")");
      continue;
    }
    synth.reset(new SequencerSynth(std::move(state), path));
    return 0;
  }
  SetMciErrorDetail(tried.empty() ? std::string("no SoundFont to try") : "tried " + tried.substr(2));
  return MCIERR_NO_SOUNDFONT;
}

SequencerSynth::SequencerSynth(std::unique_ptr<State> state, std::string soundFont)
    : state_(std::move(state)), soundFont_(std::move(soundFont)) {}

SequencerSynth::~SequencerSynth() = default;

// --- playing ----------------------------------------------------------------------

bool SequencerSynth::Start(const std::vector<std::uint8_t>& file, std::uint32_t tick) {
  Silence();
  state_->player = new_fluid_player(state_->synth);
  if (state_->player == nullptr) return false;
  if (fluid_player_add_mem(state_->player, file.data(), file.size()) != FLUID_OK ||
      (tick > 0 && fluid_player_seek(state_->player, static_cast<int>(tick)) != FLUID_OK) ||
      fluid_player_play(state_->player) != FLUID_OK) {
    EndPlayer();
    return false;
  }
  return true;
}

void SequencerSynth::Release() {
  EndPlayer();
  for (int channel = 0; channel < kChannels; ++channel) {
    fluid_synth_cc(state_->synth, channel, 64, 0);  // sustain pedal up
    fluid_synth_cc(state_->synth, channel, 66, 0);  // sostenuto pedal up
  }
  fluid_synth_all_notes_off(state_->synth, -1);
}

void SequencerSynth::Silence() {
  EndPlayer();
  // In this order: FluidSynth's reset lets the voices release, which would undo a sound-off before it.
  fluid_synth_system_reset(state_->synth);
  fluid_synth_all_sounds_off(state_->synth, -1);
  float discarded[kCutFrames * 2];
  Render(discarded, kCutFrames);
}

void SequencerSynth::Render(float* out, std::size_t frames) {
  if (frames == 0) return;
  fluid_synth_write_float(state_->synth, static_cast<int>(frames), out, 0, 2, out, 1, 2);
}

bool SequencerSynth::Sounding() const { return fluid_synth_get_active_voice_count(state_->synth) > 0; }

void SequencerSynth::EndPlayer() {
  if (state_->player == nullptr) return;
  delete_fluid_player(state_->player);
  state_->player = nullptr;
}
