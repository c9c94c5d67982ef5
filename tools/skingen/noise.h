// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tiny fixed-seed generator so that the grain of the metal, and with it
// every PNG byte, is the same on every run and every machine.

#include <cstdint>

namespace skingen {

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}

  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // Uniform in [-1, 1].
  double Signed() { return (Next() & 0xffffff) / double(0x7fffff) - 1.0; }

 private:
  std::uint32_t state_;
};

}  // namespace skingen
