// Measures what the program played into SDL's disk output (raw float32
// stereo at 44100 Hz): the loudness and the fundamental of a stretch of it.
//   raw_audio_probe FILE FROM_SECONDS TO_SECONDS
// prints "rms <value> pitch <hz>"; the pitch is 0 for silence.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE FROM_SECONDS TO_SECONDS\n", argv[0]);
    return 2;
  }
  constexpr double kRate = 44100.0;
  const long from = static_cast<long>(std::atof(argv[2]) * kRate);
  const long to = static_cast<long>(std::atof(argv[3]) * kRate);
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr || from < 0 || to <= from || std::fseek(file, from * 8, SEEK_SET) != 0) {
    std::fprintf(stderr, "cannot read %s there\n", argv[1]);
    return 2;
  }
  std::vector<float> frames(static_cast<std::size_t>(to - from) * 2);
  const std::size_t read = std::fread(frames.data(), sizeof(float) * 2, frames.size() / 2, file);
  std::fclose(file);
  if (read < frames.size() / 2) {
    std::fprintf(stderr, "only %zu of %zu frames there\n", read, frames.size() / 2);
    return 2;
  }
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
  if (rms > 1e-5 && left.size() > 2 * maxLag) {
    const std::size_t n = left.size() - maxLag - 1;
    std::vector<double> r(maxLag + 2, 0.0);
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
      double xy = 0.0, xx = 0.0, yy = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        xy += left[i] * left[i + lag];
        xx += left[i] * left[i];
        yy += left[i + lag] * left[i + lag];
      }
      r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[lag]);
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
      if (r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1] && r[lag] > 0.9 * best) {
        const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
        const double d = a - 2 * b + c;
        pitch = kRate / (static_cast<double>(lag) + (d != 0.0 ? 0.5 * (a - c) / d : 0.0));
        break;
      }
    }
  }
  std::printf("rms %.6f pitch %.2f\n", rms, pitch);
  return 0;
}
