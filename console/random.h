#pragma once

#include <cstdint>

namespace zef {

// Random numbers: uniform multiples of 1/16777216 in [0, 1), from a 64-bit SplitMix generator whose
// top 24 bits make each value. Reseeding from the clock hashes the reading, so nearby readings give
// unrelated sequences.
class RandomNumbers {
 public:
  float Next();
  void Seed(float clockReading);

 private:
  std::uint64_t m_state = 0x5A45'4650'696C'6F74ULL;  // a fixed state at power-on
};

}  // namespace zef
