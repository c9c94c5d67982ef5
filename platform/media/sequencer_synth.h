// SPDX-License-Identifier: GPL-3.0-or-later
// One FluidSynth synthesizer with a General MIDI SoundFont, driven event by
// event from our own MIDI reader's list (FluidSynth's player is not used):
// notes, controllers, programs, pitch bend, pressure and system exclusive go
// straight to its calls, so what plays is exactly what the reader read.
//
// Thread: not thread-safe. Create runs on any thread (the one that opens the
// device, or the synthesizer pool's); after that one thread at a time uses
// it, the render thread while a device plays it (the transport sees to that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/midi_file.h"

class SequencerSynth {
 public:
  // 0 and a synthesizer at the engine's mix rate with the first of
  // SoundFontCandidates() that loads; MCIERR_NO_SOUNDFONT when none does,
  // MCIERR_OUT_OF_MEMORY when FluidSynth cannot be set up.
  // Its LoudnessGain() is the font's (soundfont_loudness.h).
  static unsigned Create(std::unique_ptr<SequencerSynth>& synth);
  // 0 and a synthesizer with the SoundFont at path and a loudness gain of 1,
  // MCIERR_NO_SOUNDFONT when it does not load: what a font is measured on.
  static unsigned CreateWithFont(const std::string& path, std::unique_ptr<SequencerSynth>& synth);
  // As Create, with the SoundFonts to try given, best first.
  static unsigned Create(const std::vector<std::string>& soundFonts, std::unique_ptr<SequencerSynth>& synth);

  ~SequencerSynth();
  SequencerSynth(const SequencerSynth&) = delete;
  SequencerSynth& operator=(const SequencerSynth&) = delete;

  // The SoundFont that was loaded.
  const std::string& SoundFont() const { return soundFont_; }
  // What its sound is to be scaled by to come out at the loudness of music
  // on CD (soundfont_loudness.h).
  float LoudnessGain() const { return loudnessGain_; }

  // Cuts every sound at once and sets every channel back to its start
  // (programs, controllers, pitch bend).
  void Reset();
  // Sends one channel message or system exclusive event of song; tempo events are the transport's.
  void Send(const MidiEvent& event, const MidiSong& song);
  // The notes still sounding go into their release (pedals up, all notes off).
  void Release();
  // Writes frames stereo frames (interleaved) into out.
  void Render(float* out, std::size_t frames);
  // True while any voice sounds.
  bool Sounding() const;

 private:
  struct State;
  explicit SequencerSynth(std::unique_ptr<State> state, std::string soundFont);

  std::unique_ptr<State> state_;
  std::string soundFont_;
  float loudnessGain_ = 1.0f;
};
