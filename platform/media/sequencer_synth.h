// One FluidSynth synthesizer with a General MIDI SoundFont, and the player
// that plays a song on it, timed by the samples it renders.
//
// Each play starts a fresh player on a clean synthesizer, sought to its first
// tick: the player's seek sends the programs and controllers that lie before
// it, so a play from anywhere sounds as it would have there. The player's own
// end (FLUID_PLAYER_DONE) is never waited for; the transport ends a play by
// its own count of frames.
//
// Thread: not thread-safe. Its owner (the transport) calls it under its own
// lock, from the UI thread and the render thread in turn. Create runs on the
// thread that opens the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SequencerSynth {
 public:
  // 0 and a synthesizer at the engine's mix rate with the first of
  // SoundFontCandidates() that loads; MCIERR_NO_SOUNDFONT when none does,
  // MCIERR_OUT_OF_MEMORY when FluidSynth cannot be set up.
  static unsigned Create(std::unique_ptr<SequencerSynth>& synth);

  ~SequencerSynth();
  SequencerSynth(const SequencerSynth&) = delete;
  SequencerSynth& operator=(const SequencerSynth&) = delete;

  // The SoundFont that was loaded.
  const std::string& SoundFont() const { return soundFont_; }

  // Cuts every sound, resets the channels and starts a player on file (as
  // WriteMidiFile makes it) at tick. False when FluidSynth refuses the player.
  bool Start(const std::vector<std::uint8_t>& file, std::uint32_t tick);
  // Ends the player; the notes still sounding go into their release.
  void Release();
  // Ends the player and cuts every sound at once.
  void Silence();
  // Writes frames stereo frames (interleaved) into out.
  void Render(float* out, std::size_t frames);
  // True while any voice sounds.
  bool Sounding() const;

 private:
  struct State;
  explicit SequencerSynth(std::unique_ptr<State> state, std::string soundFont);
  void EndPlayer();

  std::unique_ptr<State> state_;
  std::string soundFont_;
};
