// SPDX-License-Identifier: GPL-3.0-or-later
// The reference passage. Sections: the score; the song; playing it.
#include "platform/media/soundfont_reference.h"

#include <algorithm>
#include <iterator>

#include "platform/media/audio_engine.h"
#include "platform/media/sequencer_synth.h"

namespace {

// --- the score ------------------------------------------------------------------

constexpr std::uint32_t kTicksPerQuarter = 480;
constexpr std::uint32_t kEighth = kTicksPerQuarter / 2;
constexpr int kBars = 4;
constexpr int kEighthsPerBar = 8;

enum Channel : std::uint8_t { kPiano, kBass, kLead, kDrums = 9 };

struct ChannelSetup {
  std::uint8_t channel;
  std::uint8_t volume;  // controller 7
  std::uint8_t pan;     // controller 10
};
// Reverb sends of 40, as General MIDI songs commonly set them.
constexpr std::uint8_t kReverbSend = 40;
static const ChannelSetup kSetup[] = {
    {kPiano, 100, 52},
    {kBass, 100, 64},
    {kLead, 100, 80},
    {kDrums, 100, 64},
};
constexpr std::uint8_t kPianoProgram = 0;
constexpr std::uint8_t kBassProgram = 33;  // finger bass

// The lead of each take: the families songs carry their tunes on.
static const std::uint8_t kLeadPrograms[] = {
    73,  // flute
    65,  // alto saxophone
    56,  // trumpet
    48,  // string ensemble
    25,  // steel-string guitar
    16,  // drawbar organ
    52,  // choir
    81,  // sawtooth lead
};
static_assert(std::size(kLeadPrograms) == kReferenceTakes);

// One chord a bar: C, A minor, F, G.
struct Chord {
  std::uint8_t root;  // the bass's note
  std::uint8_t notes[3];
};
static const Chord kChords[kBars] = {
    {36, {60, 64, 67}},
    {33, {57, 60, 64}},
    {29, {57, 60, 65}},
    {31, {55, 59, 62}},
};

struct Note {
  std::uint8_t start;   // in eighths from the passage's start
  std::uint8_t length;  // in eighths
  std::uint8_t key;
};
static const Note kMelody[] = {
    {0, 2, 72},  {2, 2, 74},  {4, 4, 76},  {8, 2, 76},  {10, 2, 72}, {12, 4, 69}, {16, 2, 69},
    {18, 2, 72}, {20, 2, 77}, {22, 2, 76}, {24, 4, 74}, {28, 2, 71}, {30, 2, 74},
};

// One bar of drums, in eighths: kick on 1 and 3, snare on 2 and 4, closed hi-hat throughout.
struct Hit {
  std::uint8_t eighth;
  std::uint8_t key;
  std::uint8_t velocity;
};
static const Hit kDrumBar[] = {
    {0, 36, 105}, {4, 36, 105}, {2, 38, 100}, {6, 38, 100}, {0, 42, 85}, {1, 42, 75},
    {2, 42, 85},  {3, 42, 75},  {4, 42, 85},  {5, 42, 75},  {6, 42, 85}, {7, 42, 75},
};

constexpr std::uint8_t kPianoVelocity = 90;
constexpr std::uint8_t kBassVelocity = 96;
constexpr std::uint8_t kLeadVelocity = 100;

// --- the song ---------------------------------------------------------------------

void AddNote(std::vector<MidiEvent>& events, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity,
             std::uint32_t from, std::uint32_t to) {
  events.push_back(
      {.tick = from, .status = static_cast<std::uint8_t>(0x90 | channel), .data1 = key, .data2 = velocity});
  // A touch before the next note, as a player lifts the finger.
  events.push_back({.tick = to - kEighth / 8, .status = static_cast<std::uint8_t>(0x80 | channel), .data1 = key});
}

void AddControl(std::vector<MidiEvent>& events, std::uint8_t channel, std::uint8_t control, std::uint8_t value) {
  events.push_back({.status = static_cast<std::uint8_t>(0xB0 | channel), .data1 = control, .data2 = value});
}

}  // namespace

MidiSong ReferencePassage(std::size_t take) {
  MidiSong song;
  song.tracksDeclared = song.tracksRead = 1;
  song.ticksPerQuarter = kTicksPerQuarter;
  song.tempoMap = {MidiTempoPoint{}};
  song.endTick = kBars * kEighthsPerBar * kEighth;
  std::vector<MidiEvent>& events = song.events;
  for (const ChannelSetup& s : kSetup) {
    const std::uint8_t program = s.channel == kPiano  ? kPianoProgram
                                 : s.channel == kBass ? kBassProgram
                                 : s.channel == kLead ? kLeadPrograms[take]
                                                      : 0;
    events.push_back({.status = static_cast<std::uint8_t>(0xC0 | s.channel), .data1 = program});
    AddControl(events, s.channel, 7, s.volume);
    AddControl(events, s.channel, 10, s.pan);
    AddControl(events, s.channel, 91, kReverbSend);
  }
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[bar];
    const std::uint32_t start = static_cast<std::uint32_t>(bar * kEighthsPerBar) * kEighth;
    for (std::uint32_t beat = 0; beat < 4; ++beat) {
      const std::uint32_t from = start + 2 * beat * kEighth;
      for (std::uint8_t key : chord.notes) AddNote(events, kPiano, key, kPianoVelocity, from, from + 2 * kEighth);
      AddNote(events, kBass, chord.root, kBassVelocity, from, from + 2 * kEighth);
    }
    for (const Hit& hit : kDrumBar) {
      const std::uint32_t at = start + hit.eighth * kEighth;
      AddNote(events, kDrums, hit.key, hit.velocity, at, at + kEighth);
    }
  }
  for (const Note& note : kMelody) {
    AddNote(events, kLead, note.key, kLeadVelocity, note.start * kEighth, (note.start + note.length) * kEighth);
  }
  // In time order, a note's end before another's start at the same tick.
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    return (a.status & 0xF0) == 0x80 && (b.status & 0xF0) != 0x80;
  });
  return song;
}

// --- playing it ---------------------------------------------------------------------

std::vector<float> RenderReferencePassage(SequencerSynth& synth, std::size_t take) {
  constexpr std::uint64_t kMix = AudioEngine::kMixRate;
  const MidiSong song = ReferencePassage(take);
  auto frameOf = [&](std::uint32_t tick) { return MidiTickToMicroseconds(song, tick) * kMix / 1000000; };
  const std::uint64_t total = frameOf(song.endTick) + kMix;
  std::vector<float> out(2 * total, 0.0f);
  synth.Reset();
  std::uint64_t rendered = 0;
  for (const MidiEvent& event : song.events) {
    const std::uint64_t at = frameOf(event.tick);
    synth.Render(out.data() + 2 * rendered, at - rendered);
    rendered = at;
    synth.Send(event, song);
  }
  synth.Render(out.data() + 2 * rendered, total - rendered);
  synth.Reset();
  return out;
}
