// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time of the effect stage per second of 44.1 kHz stereo, for each mode
// at each level. Each iteration processes one second in the engine's blocks
// of 512 frames, so the CPU time per iteration is the stage's share of one
// core: 20 ms per iteration would be 2 %. The "realtime" counter says how many
// seconds of sound one second of one core processes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/media/effect_stage.h"

namespace {

constexpr std::size_t kSecond = EffectStage::kRate;
constexpr std::size_t kBlock = 512;

void ProcessOneSecond(benchmark::State& state, EffectKind kind) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-0.7f, 0.7f);
  std::vector<float> music(2 * kSecond);
  for (float& x : music) x = uniform(random);
  std::vector<float> buffer(2 * kBlock);

  EffectControl control;
  control.Set({kind, static_cast<unsigned>(state.range(0))});
  EffectStage stage(control);
  for (auto _ : state) {
    for (std::size_t f = 0; f < kSecond; f += kBlock) {
      const std::size_t n = std::min(kBlock, kSecond - f);
      std::copy_n(music.begin() + static_cast<std::ptrdiff_t>(2 * f), 2 * n, buffer.begin());
      stage.Process(buffer.data(), n);
      benchmark::DoNotOptimize(buffer.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Bypass(benchmark::State& state) { ProcessOneSecond(state, EffectKind::None); }
void Surround(benchmark::State& state) { ProcessOneSecond(state, EffectKind::Surround); }
void Wide3D(benchmark::State& state) { ProcessOneSecond(state, EffectKind::Wide3D); }
void KSound(benchmark::State& state) { ProcessOneSecond(state, EffectKind::KSound); }

BENCHMARK(Bypass)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(Surround)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(Wide3D)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(KSound)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
