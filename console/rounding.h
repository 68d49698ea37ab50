#pragma once

#include <cmath>
#include <cstdint>

namespace zef {

// How a single-precision number becomes a whole one wherever the PC needs it (rows, colours, pixel
// positions, radii, frequencies): to the nearest, a half going to the even neighbour.
inline std::int64_t RoundHalfEven(float value) {
  // Far beyond any screen or tone; keeps the conversion below defined for any input.
  constexpr double kLimit = 1e15;
  const double v = std::isnan(value) ? 0.0 : std::fmax(-kLimit, std::fmin(kLimit, static_cast<double>(value)));
  const double down = std::floor(v);
  const double rest = v - down;
  if (rest > 0.5) return static_cast<std::int64_t>(down) + 1;
  if (rest < 0.5) return static_cast<std::int64_t>(down);
  const auto whole = static_cast<std::int64_t>(down);
  return whole % 2 == 0 ? whole : whole + 1;
}

}  // namespace zef
