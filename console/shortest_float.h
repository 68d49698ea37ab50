#pragma once

#include <cstdint>

namespace zef {

// significand * 10^exponent, the significand without trailing zeros.
struct Decimal {
  std::uint32_t significand = 0;
  int exponent = 0;
};

// The fewest significant digits, rounded correctly from `value` (positive and finite), that read back as
// `value`: the first length whose correctly rounded digits do. These are the digits of std::to_chars
// except at three powers of two (2^-96, 2^87, 2^90), where the float below lies nearer than the one above
// and the correctly rounded eight digits read back as it: to_chars takes eight digits farther away, this
// takes nine.
Decimal ShortestDecimal(float value);

}  // namespace zef
