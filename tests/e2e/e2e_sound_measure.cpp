// SPDX-License-Identifier: GPL-3.0-or-later
// What jov300-e2e-sound hears: in what SDL's disk output wrote, a tone's
// level, a sequence of tones, loudness and pitch, stereo width, the tracks
// of the generated disc; in a recorded file, its format, its tone, and the
// range of its loudness and tones over a stretch.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cd/tone_track.h"
#include "tests/e2e/e2e_sound.h"

namespace {

// The stereo samples of the raw file's frames from the one that holds byte
// fromByte on, at most maxFrames of them; none when the file cannot be read.
std::vector<float> ReadOutput(const char* path, long fromByte, std::size_t maxFrames = static_cast<std::size_t>(-1)) {
  std::ifstream in(path, std::ios::binary);
  // Rounds down to a frame start, so left and right keep their places: byte 13 reads from byte 8.
  in.seekg(fromByte - fromByte % static_cast<long>(kOutputFrameBytes));
  std::vector<float> samples;
  float frame[2];
  // A file that did not open, an offset past the end and a half-written last frame all end the
  // loop here; the part frame is dropped.
  while (samples.size() / 2 < maxFrames && in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
    samples.push_back(frame[0]);
    samples.push_back(frame[1]);
  }
  return samples;
}

// The whole frames the raw file holds so far.
std::size_t OutputFrames(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto size = static_cast<long>(in.tellg());
  // tellg gives -1 when the file did not open, which counts as no frames; the division drops a
  // part frame at the end.
  return size < 0 ? 0 : static_cast<std::size_t>(size) / kOutputFrameBytes;
}

// The amplitude of a sine of freq Hz in n samples, each stride floats apart:
// 2 |sum x e^(-i w t)| / n, about 0.5 for a tone at half scale, 0 for n = 0.
double ToneAmplitude(const float* samples, std::size_t stride, std::size_t n, double freq, double rate) {
  // Correlating with both cosine and sine makes the result independent of the tone's phase. A sine
  // of amplitude 0.5 in step with sin averages 0.25 in im and about 0 in re, and the factor 2
  // brings back 0.5.
  double re = 0;
  double im = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double phase = 2 * M_PI * freq * static_cast<double>(i) / rate;
    re += samples[i * stride] * std::cos(phase);
    im += samples[i * stride] * std::sin(phase);
  }
  return n == 0 ? 0.0 : 2 * std::hypot(re, im) / static_cast<double>(n);
}

// The same through a Hann window, which keeps a strong tone from leaking into
// the measure of a weak one nearby.
double WindowedAmplitude(const float* samples, std::size_t stride, std::size_t n, double freq, double rate) {
  double re = 0;
  double im = 0;
  double weight = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
    const double phase = 2 * M_PI * freq * static_cast<double>(i) / rate;
    const double x = w * samples[i * stride];
    re += x * std::cos(phase);
    im += x * std::sin(phase);
    weight += w;
  }
  // Divided by the sum of the weights, about n / 2, instead of n, so a steady tone reads the same
  // amplitude as without the window. A single sample has weight 0 and gives 0.
  return weight == 0 ? 0.0 : 2 * std::hypot(re, im) / weight;
}

// A recorded sound file's interleaved samples and format, or false (said why).
bool ReadSoundFile(const char* path, SF_INFO& info, std::vector<float>& samples) {
  // libsndfile wants the format field zero before it opens a file for reading; it then fills in
  // the rest.
  info = SF_INFO{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s: %s\n", path, sf_strerror(nullptr));
    return false;
  }
  samples.assign(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels), 0.0f);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return true;
}

}  // namespace

int MeasureLevel(char** args, int) {
  const std::vector<float> samples = ReadOutput(args[0], std::atol(args[2]));
  const std::size_t frames = samples.size() / 2;
  const std::size_t n = std::min<std::size_t>(frames, 44100);
  // Steps over all but the last n frames: of 100000 frames it skips 55900, which is 111800 floats.
  // With less than a second there, all of it is measured; with nothing, n is 0 and the level
  // prints as 0.0000.
  const float* last = samples.data() + 2 * (frames - n);
  std::printf("%.4f\n", ToneAmplitude(last, 2, n, std::atof(args[1]), kOutputRate));
  return 0;
}

int MeasureSequence(char** args, int count) {
  const std::vector<float> samples = ReadOutput(args[0], std::atol(args[1]));
  // A quarter second resolves about 4 Hz, so tones a hundred hertz apart stay distinct. A shorter
  // remainder at the end is not measured.
  constexpr std::size_t kBlock = 44100 / 4;
  std::string last;
  std::string heard;
  for (std::size_t start = 0; start + kBlock <= samples.size() / 2; start += kBlock) {
    // Starting at the threshold leaves tone empty when no given frequency exceeds it. On equal
    // amplitudes the one named first wins.
    double best = 0.05;
    std::string tone;
    for (int i = 2; i < count; ++i) {
      const double freq = std::atof(args[i]);
      if (const double a = ToneAmplitude(&samples[2 * start], 2, kBlock, freq, kOutputRate); a > best) {
        best = a;
        char word[32];
        // The word is the parsed number, not the argument's text: "440.0" is reported as "440".
        std::snprintf(word, sizeof word, "%g", freq);
        tone = word;
      }
    }
    if (!tone.empty() && tone != last) {
      heard += (heard.empty() ? "" : " ") + tone;
    }
    // Silence is remembered too, so a tone that returns after a silent quarter is listed again:
    // 440, 440, silence, 440 prints "440 440".
    last = tone;
  }
  std::printf("%s\n", heard.c_str());
  return 0;
}

int MeasureTake(char** args, int) {
  const double freq = std::atof(args[1]);
  SF_INFO info;
  std::vector<float> samples;
  if (!ReadSoundFile(args[0], info, samples)) return 1;
  // The mask leaves the sample encoding without the container type. Any encoding other than these
  // two, Vorbis for one, reports 0 bits.
  const int bits = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16   ? 16
                   : (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8 ? 8
                                                                           : 0;
  const auto tenth = static_cast<std::size_t>(info.samplerate / 10);
  const auto channels = static_cast<std::size_t>(info.channels);
  std::size_t toned = 0;
  for (std::size_t start = 0; start + tenth <= static_cast<std::size_t>(info.frames); start += tenth) {
    // The pointer starts at the left channel and the stride of one frame keeps it there. The
    // tenths need not be adjacent: 37 of them print as 3.7 s.
    if (ToneAmplitude(&samples[start * channels], channels, tenth, freq, info.samplerate) > 0.2) ++toned;
  }
  std::printf("%.3f %d %d %d %.1f\n", static_cast<double>(info.frames) / info.samplerate, info.samplerate,
              info.channels, bits, static_cast<double>(toned) / 10);
  return 0;
}

int MeasureSpan(char** args, int count) {
  const char* path = args[0];
  const double from = std::atof(args[1]);
  const double to = std::atof(args[2]);
  SF_INFO info;
  std::vector<float> samples;
  if (!ReadSoundFile(path, info, samples)) return 1;
  const auto channels = static_cast<std::size_t>(info.channels);
  const auto tenth = static_cast<std::size_t>(info.samplerate / 10);
  const auto tenths = static_cast<std::size_t>(info.frames) / tenth;
  // A bound given in seconds is a whole number of tenths; the slack keeps 0.3 s from counting as a hair over 3.
  const auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(from * 10 - 1e-6)));
  // Only tenths wholly inside the bounds count, so FROM rounds up and TO rounds down, and end
  // itself is excluded. FROM 0.25 and TO 0.78 give first 3 and end 7: the sound from 0.3 to 0.7 s.
  const std::size_t end = to > 0 ? std::min(tenths, static_cast<std::size_t>(std::floor(to * 10 + 1e-6))) : tenths;
  if (first >= end) {
    std::fprintf(stderr, "%s holds no tenth of a second within %g..%g s\n", path, from, to);
    return 1;
  }
  // The first Add sets low whatever the value; high can start at 0 because loudness and amplitudes
  // are never negative. The check above ensures at least one Add, so the infinity is never
  // printed.
  struct Range {
    double low = INFINITY;
    double high = 0;
    void Add(double v) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  };
  Range loudness;
  // Two ranges for each frequency, left at 2k and right at 2k + 1; the output keeps this order.
  std::vector<Range> tones(static_cast<std::size_t>(count - 3) * 2);
  for (std::size_t t = first; t < end; ++t) {
    const std::size_t start = t * tenth;
    double sum = 0;
    for (std::size_t i = start * channels; i < (start + tenth) * channels; ++i) sum += double{samples[i]} * samples[i];
    loudness.Add(std::sqrt(sum / static_cast<double>(tenth * channels)));
    for (int f = 3; f < count; ++f) {
      for (std::size_t c = 0; c < 2; ++c) {
        // A mono file has only channel 0, so its right figures repeat the left ones. Channels
        // beyond the second count only in the loudness.
        const float* at = &samples[start * channels + std::min(c, channels - 1)];
        tones[2 * static_cast<std::size_t>(f - 3) + c].Add(
            WindowedAmplitude(at, channels, tenth, std::atof(args[f]), info.samplerate));
      }
    }
  }
  std::printf("%.4f %.4f", loudness.low, loudness.high);
  for (const Range& range : tones) std::printf(" %.4f %.4f", range.low, range.high);
  std::printf("\n");
  return 0;
}

int MeasurePitch(char** args, int) {
  const long from = static_cast<long>(std::atof(args[1]) * kOutputRate);
  const long to = static_cast<long>(std::atof(args[2]) * kOutputRate);
  if (from < 0 || to <= from) {
    std::fprintf(stderr, "no stretch from %s to %s s\n", args[1], args[2]);
    return 2;
  }
  const auto wanted = static_cast<std::size_t>(to - from);
  const std::vector<float> frames = ReadOutput(args[0], from * static_cast<long>(kOutputFrameBytes), wanted);
  // The whole stretch must be there: a shorter one would give figures for a different stretch than
  // asked for.
  if (frames.size() / 2 < wanted) {
    std::fprintf(stderr, "only %zu of %zu frames in %s there\n", frames.size() / 2, wanted, args[0]);
    return 2;
  }
  // The pitch is taken from the left channel alone, the rms from both.
  std::vector<double> left;
  double sum = 0.0;
  for (std::size_t i = 0; i < frames.size(); i += 2) {
    left.push_back(frames[i]);
    sum += double{frames[i]} * frames[i] + double{frames[i + 1]} * frames[i + 1];
  }
  const double rms = std::sqrt(sum / static_cast<double>(frames.size()));

  // The fundamental: the first autocorrelation peak near the highest, 60 Hz to 2 kHz.
  const std::size_t minLag = 22, maxLag = 735;
  double pitch = 0.0;
  // Needs more than 1470 frames, two periods of the lowest pitch. Near silence, or a shorter
  // stretch, keeps the pitch at 0.
  if (rms > 1e-5 && left.size() > 2 * maxLag) {
    // Every lag is compared over the same n frames. The largest index, n - 1 + maxLag + 1, is the
    // last sample, so a larger n would read past the end.
    const std::size_t n = left.size() - maxLag - 1;
    std::vector<double> r(maxLag + 2, 0.0);
    // One lag more at each end, so that the peak test below has both neighbours of minLag and
    // maxLag.
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
      double xy = 0.0, xx = 0.0, yy = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        xy += left[i] * left[i + lag];
        xx += left[i] * left[i];
        yy += left[i + lag] * left[i + lag];
      }
      // Scaling by the energy of both stretches keeps r within -1..1, so a sound that grows or
      // fades does not favour some lags.
      r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[lag]);
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
      // Multiples of the period peak about as high as the period itself: 441 Hz peaks at lags 100,
      // 200, 300 and so on. Taking the first peak above 0.9 of the best, not the best, avoids
      // reporting an octave or more too low.
      if (r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1] && r[lag] > 0.9 * best) {
        const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
        const double d = a - 2 * b + c;
        // A parabola through the three points places the peak between whole lags. With a = 0.90, b
        // = 0.96, c = 0.94 at lag 100, d is -0.08 and the shift 0.25, so 44100 / 100.25 = 439.90
        // Hz. Three equal points have d = 0 and no shift.
        pitch = kOutputRate / (static_cast<double>(lag) + (d != 0.0 ? 0.5 * (a - c) / d : 0.0));
        break;
      }
    }
  }
  std::printf("rms %.6f pitch %.2f\n", rms, pitch);
  return 0;
}

int MeasureWidth(char** args, int count) {
  const long from = count > 1 ? std::atol(args[1]) : 0;
  if (from < 0) {
    std::fprintf(stderr, "no byte %ld in %s\n", from, args[0]);
    return 2;
  }
  const std::vector<float> samples = ReadOutput(args[0], from);
  double mid = 0, side = 0;
  std::size_t sounding = 0;
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    const float l = samples[i], r = samples[i + 1];
    if (std::fabs(l) + std::fabs(r) < 1e-6f) continue;
    // Mid is (l + r) / 2 and side (l - r) / 2, hence the 0.25 on the squares. With l = 0.5 and r =
    // 0.3 they are 0.16 and 0.01, a ratio of -12.04 dB.
    mid += 0.25 * (l + r) * (l + r);
    side += 0.25 * (l - r) * (l - r);
    ++sounding;
  }
  // Asks for a tenth of a second of sounding frames in total, not in one piece, and for some mid
  // energy, since the ratio divides by it.
  if (sounding < 4410 || mid <= 0) {
    std::fprintf(stderr, "only %zu frames of sound in %s\n", sounding, args[0]);
    return 1;
  }
  std::printf("%.2f\n", 10.0 * std::log10(side / mid));
  return 0;
}

int MeasureFrames(char** args, int) {
  std::printf("%zu\n", OutputFrames(args[0]));
  return 0;
}

int MeasureTrack(char** args, int) {
  const long first = std::atol(args[1]);
  const std::vector<float> samples =
      ReadOutput(args[0], first * static_cast<long>(kOutputFrameBytes), std::strtoull(args[2], nullptr, 10));
  // When the file holds fewer than N frames from FIRST on, only those present are judged.
  std::printf("%d\n", ToneTrack(samples, 0, samples.size() / 2));
  return 0;
}

int MeasureTracks(char** args, int) {
  const long first = std::atol(args[1]);
  const std::vector<float> samples = ReadOutput(args[0], first * static_cast<long>(kOutputFrameBytes));
  constexpr std::size_t kWindow = 2205;  // 50 ms
  int last = 0;
  int run = 0;
  std::string heard;
  for (std::size_t at = 0; at + kWindow <= samples.size() / 2; at += kWindow) {
    const int track = ToneTrack(samples, at, kWindow);
    // Any change, silence included, starts the count again at 1.
    run = track == last ? run + 1 : 1;
    last = track;
    // Equality, not "at least", lists a run once, at its fourth window of 50 ms. A track broken by
    // one other window is listed again if it then lasts four more: 1 1 1 1 0 1 1 1 1 prints 1
    // twice.
    if (run == 4 && track != 0) heard += std::to_string(track) + " ";
  }
  std::printf("%s\n", heard.c_str());
  return 0;
}
