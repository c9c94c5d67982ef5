// SPDX-License-Identifier: GPL-3.0-or-later
// The General MIDI sound a user expects from a file, through the sequencer as
// the deck drives it: the pitch of a note, pitch bends and their range,
// tempo changes, program changes (also in the middle of a song and before a
// play's start), volume, pan and sustain controllers, the drum channel, and a
// RIFF MIDI file sounding as its MIDI file.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/mci/mci.h"
#include "tests/midi/midi_songs.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

constexpr std::size_t kRate = 44100;
constexpr unsigned kFlute = 73;
constexpr unsigned kPiano = 0;
constexpr unsigned kA4 = 69;

std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// The amplitudes of the first harmonics of f, relative to the fundamental.
std::vector<double> HarmonicProfile(const std::vector<float>& stereo, double f) {
  std::vector<double> amplitude;
  for (int h = 1; h <= 4; ++h) {
    const double w = 2 * M_PI * f * h / kRate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
      re += stereo[2 * i] * std::cos(w * static_cast<double>(i));
      im += stereo[2 * i] * std::sin(w * static_cast<double>(i));
    }
    amplitude.push_back(std::hypot(re, im));
  }
  const double fundamental = amplitude[0] > 0 ? amplitude[0] : 1.0;
  for (double& a : amplitude) a /= fundamental;
  return amplitude;
}

// The share of the sound's power in each octave from 62.5 Hz to 16 kHz.
std::vector<double> OctaveProfile(const std::vector<float>& stereo) {
  std::vector<double> power;
  double total = 0.0;
  for (double low = 62.5; low < 16000; low *= 2) {
    double band = 0.0;
    for (int k = 0; k < 8; ++k) {
      const double w = 2 * M_PI * low * std::pow(2.0, k / 8.0) / kRate;
      double re = 0.0, im = 0.0;
      for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
        re += stereo[2 * i] * std::cos(w * static_cast<double>(i));
        im += stereo[2 * i] * std::sin(w * static_cast<double>(i));
      }
      band += re * re + im * im;
    }
    power.push_back(band);
    total += band;
  }
  for (double& p : power) p /= total > 0 ? total : 1.0;
  return power;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

class MidiSound : public SequencerTest {
 protected:
  // The sounds the checks were made for: the General MIDI set the set-up
  // installs, whichever SoundFont the system takes by default.
  void SetUp() override { SetSoundFontSetting("/usr/share/sounds/sf2/TimGM6mb.sf2"); }

  // Opens the song, plays it from `from` ms and renders ms of it.
  std::vector<float> Sound(const Bytes& song, unsigned ms, unsigned from = 0, const char* name = "song.mid") {
    Reply("close all");
    OpenMidi(MakeFile(name, song));
    Reply("play mymidi from " + std::to_string(from));
    return Render(ms * kRate / 1000);
  }

  double PitchOf(const Bytes& song, double* confidence = nullptr) {
    const std::vector<float> out = Sound(song, 900);
    return Pitch(Frames(out, At(0.3), At(0.8)), confidence);
  }
};

Bytes Bend(unsigned value) {
  return {0x00, 0xE0, static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>(value >> 7)};
}

Bytes Controller(unsigned number, unsigned value, unsigned channel = 0) {
  return {0x00, static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(number),
          static_cast<std::uint8_t>(value)};
}

// Reverb and chorus sends at zero: a measure of levels, channels or spectra
// then hears the note alone, not the effects' wet sound spread over both sides.
Bytes Dry(unsigned channel = 0) { return Cat({Controller(91, 0, channel), Controller(93, 0, channel)}); }

TEST_F(MidiSound, NotesAndPitchBendsSoundAtTheirPitch) {
  struct Case {
    const char* name;
    Bytes before;
    double hz;
  };
  const Case cases[] = {
      {"A4", {}, 440.0},
      {"BendUpTwoSemitones", Bend(16383), 440.0 * std::pow(2.0, 2.0 / 12 * 8191 / 8192)},
      {"BendDownTwoSemitones", Bend(0), 440.0 * std::pow(2.0, -2.0 / 12)},
      {"BendRangeOfAnOctave",
       Cat({Controller(101, 0), Controller(100, 0), Controller(6, 12), Controller(38, 0), Bend(16383)}),
       440.0 * std::pow(2.0, 12.0 / 12 * 8191 / 8192)},
  };
  for (const Case& c : cases) {
    const double hz = PitchOf(NoteSong(kFlute, kA4, 0, 1000, 0, c.before));
    EXPECT_NEAR(hz / c.hz, 1.0, 0.01) << c.name << ": " << hz << " Hz";
  }
}

// At 120 beats a minute a note at tick 0; at tick 960 (1 s) the tempo halves,
// so the second note, at tick 1440, begins at 2 s (at one tempo it would be 1.5 s).
TEST_F(MidiSound, TempoChangesMoveTheNotes) {
  const Bytes conductor = Cat({TempoEvent(0, 500000), TempoEvent(960, 1000000), EndOfTrack(960)});
  const Bytes notes = Cat({{0x00, 0xC0, kFlute, 0x00, 0x90, kA4, 100},
                           Vlq(240),
                           {0x80, kA4, 0},
                           Vlq(1200),
                           {0x90, 72, 100},
                           Vlq(480),
                           {0x80, 72, 0},
                           EndOfTrack(0)});
  const std::vector<float> out = Sound(Cat({Header(1, 2, 480), Track(conductor), Track(notes)}), 2600);
  const double loud = Loudness(Frames(out, At(0.05), At(0.2)));
  ASSERT_GT(loud, 1e-3);
  // Where the sound first rises out of the silence after `after`: measured
  // the same way for both notes, so the attack of the flute cancels out.
  const auto onset = [&](double after) {
    for (double t = after; t < 2.6; t += 0.001) {
      if (Loudness(Frames(out, At(t), At(t + 0.001))) > 0.05 * loud) return t;
    }
    return 0.0;
  };
  EXPECT_NEAR(onset(1.0) - onset(0.0), 2.0, 0.005);
  EXPECT_NEAR(Pitch(Frames(out, At(2.2), At(2.5))), 523.25, 5.0);
}

// The second note follows a program change from flute to piano: it sounds as
// the piano does alone, not as the flute.
TEST_F(MidiSound, ProgramChangesChangeTheInstrument) {
  const std::vector<double> piano =
      HarmonicProfile(Frames(Sound(NoteSong(kPiano, kA4, 0, 1000), 400), At(0.1), At(0.3)), 440);
  const std::vector<double> flute =
      HarmonicProfile(Frames(Sound(NoteSong(kFlute, kA4, 0, 1000), 400), At(0.1), At(0.3)), 440);
  ASSERT_GT(Distance(piano, flute), 0.2);

  // Flute from 0 to 0.5 s; at 0.6 s the piano; its note from 1.0 s.
  const Bytes events = Cat({{0x00, 0xC0, kFlute, 0x00, 0x90, kA4, 100},
                            Vlq(480),
                            {0x80, kA4, 0},
                            Vlq(96),
                            {0xC0, kPiano},
                            Vlq(384),
                            {0x90, kA4, 100},
                            Vlq(960),
                            {0x80, kA4, 0},
                            EndOfTrack(0)});
  const std::vector<float> out = Sound(Cat({Header(0, 1, 480), Track(events)}), 1400);
  const std::vector<double> second = HarmonicProfile(Frames(out, At(1.1), At(1.3)), 440);
  EXPECT_LT(Distance(second, piano), 0.5 * Distance(second, flute));
}

// A play from the middle of a song starts with the program and the bend in
// force there, though the events lie before the play's start.
TEST_F(MidiSound, APlayFromTheMiddleKeepsTheProgramAndTheBend) {
  const Bytes events = Cat({{0x00, 0xC0, kFlute},
                            Bend(16383),
                            {0x00, 0x90, 60, 100},
                            Vlq(480),
                            {0x80, 60, 0},
                            Vlq(1440),
                            {0x90, kA4, 100},
                            Vlq(960),
                            {0x80, kA4, 0},
                            EndOfTrack(0)});
  const std::vector<float> out = Sound(Cat({Header(0, 1, 480), Track(events)}), 1000, 1500);
  const double hz = Pitch(Frames(out, At(0.7), At(0.95)));
  EXPECT_NEAR(hz / (440.0 * std::pow(2.0, 2.0 / 12 * 8191 / 8192)), 1.0, 0.01) << hz;
  const std::vector<float> flute = Sound(NoteSong(kFlute, kA4, 0, 1000), 400);
  // Same instrument: close to the flute's profile at the bent pitch.
  const double bent = 440.0 * std::pow(2.0, 2.0 / 12 * 8191 / 8192);
  EXPECT_LT(Distance(HarmonicProfile(Frames(out, At(0.6), At(0.8)), bent),
                     HarmonicProfile(Frames(flute, At(0.1), At(0.3)), 440)),
            0.3);
}

TEST_F(MidiSound, VolumePanAndSustainControllersAct) {
  const auto note = [&](const Bytes& before) {
    return Sound(NoteSong(kFlute, kA4, 0, 1000, 0, Cat({Dry(), before})), 600);
  };
  const double full = Loudness(Frames(note(Controller(7, 127)), At(0.2), At(0.5)));
  const double quiet = Loudness(Frames(note(Controller(7, 40)), At(0.2), At(0.5)));
  ASSERT_GT(full, 1e-3);
  EXPECT_LT(quiet, 0.3 * full);
  EXPECT_GT(quiet, 0.01 * full);

  const std::vector<float> left = Frames(note(Controller(10, 0)), At(0.2), At(0.5));
  EXPECT_LT(ChannelRms(left, 1), 0.2 * ChannelRms(left, 0));
  const std::vector<float> right = Frames(note(Controller(10, 127)), At(0.2), At(0.5));
  EXPECT_LT(ChannelRms(right, 0), 0.2 * ChannelRms(right, 1));

  // Let go at 0.3 s of a song that lasts 1.2 s: without the pedal the flute
  // falls silent, with it the note sounds on.
  const auto released = [&](const Bytes& pedal) {
    const Bytes events =
        Cat({{0x00, 0xC0, kFlute}, Dry(), pedal, {0x00, 0x90, kA4, 100}, Vlq(288), {0x80, kA4, 0}, EndOfTrack(864)});
    const std::vector<float> out = Sound(Cat({Header(0, 1, 480), Track(events)}), 1000);
    return Loudness(Frames(out, At(0.8), At(1.0)));
  };
  EXPECT_GT(released(Controller(64, 127)), 10 * released(Controller(64, 0)));
}

// Channel 10 is the drum kit: a key there is a drum, not the pitched tone
// the same key gives on another channel; snare and hi-hat are noise.
TEST_F(MidiSound, TheTenthChannelPlaysDrums) {
  struct Case {
    unsigned key;
    bool noise;
  };
  for (const Case& c : {Case{36, false}, Case{38, true}, Case{42, true}}) {
    const std::vector<float> drum = Frames(Sound(NoteSong(0, c.key, 0, 300, 9, Dry(9)), 300), 0, At(0.1));
    const std::vector<float> tone = Frames(Sound(NoteSong(kPiano, c.key, 0, 300, 0, Dry()), 300), 0, At(0.1));
    ASSERT_GT(Loudness(drum), 1e-3) << c.key;
    EXPECT_GT(Distance(OctaveProfile(drum), OctaveProfile(tone)), 0.15) << c.key;
    if (c.noise) {
      double confidence = 1.0;
      Pitch(drum, &confidence);
      EXPECT_LT(confidence, 0.85) << c.key;
    }
  }
}

TEST_F(MidiSound, ARiffMidiFileSoundsAsItsMidiFile) {
  const Bytes song = TempoChangeSong();
  const std::vector<float> plain = Sound(song, 1600, 0, "song.mid");
  const std::vector<float> riff = Sound(RiffMidi(song), 1600, 0, "song.rmi");
  ASSERT_GT(Loudness(plain), 1e-3);
  EXPECT_EQ(riff, plain);
}

}  // namespace
