/*
 * Derives a day's start time from a hash of its text, with no state kept.
 */
#include "server/challenge.h"

#include <array>
#include <cstdint>

#include "server/sha256.h"

namespace zef {

Micros ChallengeStart(std::string_view day) {
  constexpr std::uint32_t kHundredthsPerDay = 8'640'000;
  const std::array<std::uint8_t, 32> digest = Sha256(day);
  // Widened first: a byte of 128 or more shifted by 24 would not fit an int.
  const std::uint32_t number = std::uint32_t{digest[0]} << 24 | std::uint32_t{digest[1]} << 16 |
                               std::uint32_t{digest[2]} << 8 | std::uint32_t{digest[3]};
  // A number of 8,640,001 leaves 1, which is 10,000 microseconds after midnight.
  return static_cast<Micros>(number % kHundredthsPerDay) * 10'000;
}

}  // namespace zef
