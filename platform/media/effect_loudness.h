// SPDX-License-Identifier: GPL-3.0-or-later
// The effect stage's level compensation: what an effect does to the sound's
// loudness, taken back, so a listener comparing it with bypass hears what it
// does (wider, out of the head, more bass) and not "louder" or "quieter".
//
// Loudness is weighed as ITU-R BS.1770 weighs it (the K-weighting: a shelf
// of +4 dB above 1.5 kHz and a high-pass below 38 Hz, on both channels), of
// the stage's input and of the effect's output, each a mean over the last
// kSeconds (from the effect's start, the mean of all since). The gain that
// makes the output's loudness the input's is reckoned every kStepFrames
// frames, kept within kRangeDb, and glides there frame by frame. While the
// input is quieter than kGateDb (a pause, the end of a song) the gain stays
// as it was. Everything is counted in frames, not in calls, so the sound does
// not depend on the blocks it comes in.
//
// Thread: the audio thread; plain values, no allocation.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/media/effect_filters.h"

namespace effect {

// BS.1770's two stages at the mix rate, after the standard's parameters.
struct KWeighting {
  Biquad shelf, highPass;

  static KWeighting Make() {
    KWeighting k;
    k.shelf = Biquad::HighShelf(1681.974450955533, 0.7071752369554196, 3.999843853973347);
    k.highPass = Biquad::HighPass(38.13547087602444, 0.5003270373238773);
    return k;
  }
  float Step(float x) { return highPass.Step(shelf.Step(x)); }
  void Clear() {
    shelf.Clear();
    highPass.Clear();
  }
  void Flush() {
    shelf.Flush();
    highPass.Flush();
  }
};

struct LoudnessMatch {
  static constexpr double kSeconds = 3.0;
  static constexpr int kStepFrames = 64;
  static constexpr double kRangeDb = 9.0;
  static constexpr double kGateDb = -70.0;  // of mean square, against full scale

  KWeighting inLeft, inRight, outLeft, outRight;
  double inSum = 0.0, outSum = 0.0;    // this step's sums of squares
  double inMean = 0.0, outMean = 0.0;  // over the last kSeconds
  double steps = 0.0;                  // steps since the start, while fewer than the mean's length
  float gain = 1.0f, target = 1.0f, glide = 0.0f;
  int frames = 0;

  static LoudnessMatch Make() {
    LoudnessMatch m;
    m.inLeft = m.inRight = m.outLeft = m.outRight = KWeighting::Make();
    return m;
  }

  // One frame: the stage's input, and the effect's output; returns the gain for that output.
  float Step(float inL, float inR, float outL, float outR) {
    const float a = inLeft.Step(inL), b = inRight.Step(inR);
    const float c = outLeft.Step(outL), d = outRight.Step(outR);
    inSum += double{a} * a + double{b} * b;
    outSum += double{c} * c + double{d} * d;
    if (++frames == kStepFrames) Reckon();
    gain += glide;
    return gain;
  }

  void Reckon() {
    constexpr double kLength = kSeconds * kRate / kStepFrames;
    const double in = inSum / kStepFrames, out = outSum / kStepFrames;
    inSum = outSum = 0.0;
    frames = 0;
    if (in < std::pow(10.0, kGateDb / 10.0)) {
      glide = 0.0f;
      return;
    }
    steps = std::min(steps + 1.0, kLength);
    inMean += (in - inMean) / steps;
    outMean += (out - outMean) / steps;
    const double limit = std::pow(10.0, kRangeDb / 20.0);
    target = outMean > 0.0 ? static_cast<float>(std::clamp(std::sqrt(inMean / outMean), 1.0 / limit, limit)) : 1.0f;
    glide = (target - gain) / kStepFrames;
  }

  void Clear() { *this = Make(); }
  void Flush() {
    inLeft.Flush();
    inRight.Flush();
    outLeft.Flush();
    outRight.Flush();
  }
};

}  // namespace effect
