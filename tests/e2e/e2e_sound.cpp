// The end-to-end tests' ears and tone source.
//
//   jov300-e2e-sound tone FILE FREQ SECONDS [RATE CHANNELS]
//     writes a sine tone at half scale as a sound file; the type follows the
//     name's extension (.wav 16-bit, .flac 16-bit, .ogg Vorbis).
//   jov300-e2e-sound level RAW FREQ FROM_BYTE
//     reads what SDL's disk output wrote (float32 stereo, 44100 Hz) from
//     FROM_BYTE to the end and prints the tone's amplitude in it, taken over
//     the last second (about 0.5 for the files above, about 0 without them).
//   jov300-e2e-sound sequence RAW FROM_BYTE FREQ...
//     prints the tones heard from FROM_BYTE on, in order, one word each: in
//     every quarter second the strongest of the given tones when it is there
//     (amplitude above 0.05), repeats and silence left out ("440 550 660").
//   jov300-e2e-sound raw RAW FREQ SECONDS
//     writes the tone as SDL's disk input reads it (float32 stereo, 44100 Hz).
//   jov300-e2e-sound take FILE FREQ
//     reads a recorded sound file and prints its length in seconds, its
//     format (rate, channels, bits) and how many seconds of it hold the tone
//     (tenths whose amplitude at FREQ, left channel, is above 0.2).
//   jov300-e2e-sound span FILE FROM TO FREQ...
//     measures a recorded sound file in its tenths of a second that lie
//     within FROM..TO seconds (TO 0: to the end) and prints the lowest and
//     highest loudness (rms over both channels), then for each FREQ the
//     lowest and highest amplitude of that tone in the left channel and in
//     the right. The tones are taken through a Hann window, so a strong tone
//     does not leak into the measure of a weak one a hundred hertz away.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Tone(const char* path, double freq, double seconds, int rate, int channels) {
  const std::string name = path;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  const std::string ext = name.substr(name.find_last_of('.') + 1);
  info.format = ext == "flac"  ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                : ext == "ogg" ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                               : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s: %s\n", path, sf_strerror(nullptr));
    return 1;
  }
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * M_PI * freq * static_cast<double>(f) / rate));
    for (int c = 0; c < channels; ++c) {
      samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
  }
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return 0;
}

int Level(const char* raw, double freq, long from) {
  std::ifstream in(raw, std::ios::binary);
  in.seekg(from);
  std::vector<float> stereo;
  float frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
    stereo.push_back(frame[0]);
  }
  const std::size_t n = std::min<std::size_t>(stereo.size(), 44100);
  const std::size_t start = stereo.size() - n;
  double re = 0;
  double im = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double phase = 2 * M_PI * freq * static_cast<double>(i) / 44100.0;
    re += stereo[start + i] * std::cos(phase);
    im += stereo[start + i] * std::sin(phase);
  }
  std::printf("%.4f\n", n == 0 ? 0.0 : 2 * std::hypot(re, im) / static_cast<double>(n));
  return 0;
}

double Amplitude(const std::vector<float>& left, std::size_t start, std::size_t n, double freq) {
  double re = 0;
  double im = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double phase = 2 * M_PI * freq * static_cast<double>(i) / 44100.0;
    re += left[start + i] * std::cos(phase);
    im += left[start + i] * std::sin(phase);
  }
  return n == 0 ? 0.0 : 2 * std::hypot(re, im) / static_cast<double>(n);
}

int Sequence(const char* raw, long from, const std::vector<double>& freqs) {
  std::ifstream in(raw, std::ios::binary);
  in.seekg(from);
  std::vector<float> left;
  float frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
    left.push_back(frame[0]);
  }
  constexpr std::size_t kBlock = 44100 / 4;
  std::string last;
  std::string heard;
  for (std::size_t start = 0; start + kBlock <= left.size(); start += kBlock) {
    double best = 0.05;
    std::string tone;
    for (double freq : freqs) {
      if (const double a = Amplitude(left, start, kBlock, freq); a > best) {
        best = a;
        char word[32];
        std::snprintf(word, sizeof word, "%g", freq);
        tone = word;
      }
    }
    if (!tone.empty() && tone != last) {
      heard += (heard.empty() ? "" : " ") + tone;
    }
    last = tone;
  }
  std::printf("%s\n", heard.c_str());
  return 0;
}

int Raw(const char* path, double freq, double seconds) {
  std::ofstream out(path, std::ios::binary);
  const auto frames = static_cast<std::size_t>(seconds * 44100);
  for (std::size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * M_PI * freq * static_cast<double>(f) / 44100.0));
    const float frame[2] = {v, v};
    out.write(reinterpret_cast<const char*>(frame), sizeof frame);
  }
  return out ? 0 : 1;
}

int Take(const char* path, double freq) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s: %s\n", path, sf_strerror(nullptr));
    return 1;
  }
  std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  const int bits = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16 ? 16
                   : (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_U8 ? 8
                                                                          : 0;
  const auto tenth = static_cast<std::size_t>(info.samplerate / 10);
  const auto channels = static_cast<std::size_t>(info.channels);
  std::size_t toned = 0;
  for (std::size_t start = 0; start + tenth <= static_cast<std::size_t>(info.frames); start += tenth) {
    double re = 0;
    double im = 0;
    for (std::size_t i = 0; i < tenth; ++i) {
      const double phase = 2 * M_PI * freq * static_cast<double>(i) / info.samplerate;
      re += samples[(start + i) * channels] * std::cos(phase);
      im += samples[(start + i) * channels] * std::sin(phase);
    }
    if (2 * std::hypot(re, im) / static_cast<double>(tenth) > 0.2) ++toned;
  }
  std::printf("%.3f %d %d %d %.1f\n", static_cast<double>(info.frames) / info.samplerate, info.samplerate,
              info.channels, bits, static_cast<double>(toned) / 10);
  return 0;
}

double WindowedAmplitude(const std::vector<float>& samples, std::size_t channels, std::size_t channel,
                         std::size_t start, std::size_t n, double freq, int rate) {
  double re = 0;
  double im = 0;
  double weight = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
    const double phase = 2 * M_PI * freq * static_cast<double>(i) / rate;
    const double x = w * samples[(start + i) * channels + channel];
    re += x * std::cos(phase);
    im += x * std::sin(phase);
    weight += w;
  }
  return weight == 0 ? 0.0 : 2 * std::hypot(re, im) / weight;
}

int Span(const char* path, double from, double to, const std::vector<double>& freqs) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s: %s\n", path, sf_strerror(nullptr));
    return 1;
  }
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> samples(static_cast<std::size_t>(info.frames) * channels);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  const auto tenth = static_cast<std::size_t>(info.samplerate / 10);
  const auto tenths = static_cast<std::size_t>(info.frames) / tenth;
  // A bound given in seconds is a whole number of tenths; the slack keeps 0.3 s from counting as a hair over 3.
  const auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(from * 10 - 1e-6)));
  const std::size_t end = to > 0 ? std::min(tenths, static_cast<std::size_t>(std::floor(to * 10 + 1e-6))) : tenths;
  if (first >= end) {
    std::fprintf(stderr, "%s holds no tenth of a second within %g..%g s\n", path, from, to);
    return 1;
  }
  struct Range {
    double low = INFINITY;
    double high = 0;
    void Add(double v) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  };
  Range loudness;
  std::vector<Range> tones(freqs.size() * 2);
  for (std::size_t t = first; t < end; ++t) {
    const std::size_t start = t * tenth;
    double sum = 0;
    for (std::size_t i = start * channels; i < (start + tenth) * channels; ++i) sum += double{samples[i]} * samples[i];
    loudness.Add(std::sqrt(sum / static_cast<double>(tenth * channels)));
    for (std::size_t f = 0; f < freqs.size(); ++f) {
      for (std::size_t c = 0; c < 2; ++c) {
        tones[2 * f + c].Add(
            WindowedAmplitude(samples, channels, std::min(c, channels - 1), start, tenth, freqs[f], info.samplerate));
      }
    }
  }
  std::printf("%.4f %.4f", loudness.low, loudness.high);
  for (const Range& range : tones) std::printf(" %.4f %.4f", range.low, range.high);
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "tone" && argc >= 5) {
    return Tone(argv[2], std::atof(argv[3]), std::atof(argv[4]), argc > 5 ? std::atoi(argv[5]) : 44100,
                argc > 6 ? std::atoi(argv[6]) : 2);
  }
  if (verb == "level" && argc == 5) {
    return Level(argv[2], std::atof(argv[3]), std::atol(argv[4]));
  }
  if (verb == "sequence" && argc >= 5) {
    std::vector<double> freqs;
    for (int i = 4; i < argc; ++i) {
      freqs.push_back(std::atof(argv[i]));
    }
    return Sequence(argv[2], std::atol(argv[3]), freqs);
  }
  if (verb == "raw" && argc == 5) {
    return Raw(argv[2], std::atof(argv[3]), std::atof(argv[4]));
  }
  if (verb == "take" && argc == 4) {
    return Take(argv[2], std::atof(argv[3]));
  }
  if (verb == "span" && argc >= 6) {
    std::vector<double> freqs;
    for (int i = 5; i < argc; ++i) {
      freqs.push_back(std::atof(argv[i]));
    }
    return Span(argv[2], std::atof(argv[3]), std::atof(argv[4]), freqs);
  }
  std::fprintf(stderr,
               "usage: %s tone FILE FREQ SECONDS [RATE CHANNELS] | level RAW FREQ FROM_BYTE | "
               "sequence RAW FROM_BYTE FREQ... | raw RAW FREQ SECONDS | take FILE FREQ | span FILE FROM TO FREQ...\n",
               argv[0]);
  return 2;
}
