/*
 * Steps a 64-bit state by a fixed odd constant and scrambles it with Mix, which Seed also uses to
 * spread a clock reading over the state.
 */
#include "console/random.h"

#include <cstring>

namespace zef {

namespace {
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
  return z ^ (z >> 31);
}
}  // namespace

float RandomNumbers::Next() {
  m_state += 0x9E37'79B9'7F4A'7C15ULL;
  const auto top24 = static_cast<std::uint32_t>(Mix(m_state) >> 40);
  // A float holds 24 bits exactly, so the largest result, 16777215/16777216, is not rounded up to
  // 1.
  return static_cast<float>(top24) / 16777216.0f;
}

void RandomNumbers::Seed(float clockReading) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &clockReading, sizeof bits);
  m_state = Mix(bits ^ 0xD1B5'4A32'D192'ED03ULL);
}

}  // namespace zef
