#include "console/shortest_float.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace zef {

namespace {

// 10^e as a 64-bit significand with its top bit set times 2^binaryExponent, rounded up (exact where
// 10^e has at most 64 significant bits).
struct PowerOfTen {
  std::uint64_t significand = 0;
  int binaryExponent = 0;
};

// The scales a float's digits need: 10^-46 to 10^30.
constexpr int kMinPower = -30;
constexpr int kMaxPower = 46;

// Whole numbers of 320 bits, enough for 10^46 and for 2^319 / 5^30 with bits to spare, worked out
// once by the compiler.
using Wide = std::array<std::uint32_t, 10>;

constexpr bool Bit(const Wide& n, int at) { return (n[static_cast<std::size_t>(at / 32)] >> (at % 32)) & 1; }

constexpr void MultiplyBy(Wide& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n) {
    carry += std::uint64_t{limb} * factor;
    limb = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
}

// Returns whether anything was left over.
constexpr bool DivideBy(Wide& n, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (auto limb = n.rbegin(); limb != n.rend(); ++limb) {
    remainder = remainder << 32 | *limb;
    *limb = static_cast<std::uint32_t>(remainder / divisor);
    remainder %= divisor;
  }
  return remainder != 0;
}

// The top 64 bits of n * 2^scale, rounded up when n had more or was itself rounded down.
constexpr PowerOfTen TopBits(const Wide& n, int scale, bool roundedDown) {
  int top = 32 * static_cast<int>(n.size()) - 1;
  while (!Bit(n, top)) --top;
  PowerOfTen power{0, top - 63 + scale};
  for (int at = top; at > top - 64; --at) power.significand = power.significand << 1 | (at >= 0 && Bit(n, at));
  for (int at = top - 64; at >= 0; --at) roundedDown = roundedDown || Bit(n, at);
  if (roundedDown) ++power.significand;
  return power;
}

constexpr PowerOfTen MakePowerOfTen(int e) {
  Wide n{};
  if (e >= 0) {
    n[0] = 1;
    for (int i = 0; i < e; ++i) MultiplyBy(n, 10);
    return TopBits(n, 0, false);
  }
  // 10^e = 2^e / 5^-e.
  n.back() = 1U << 31;
  bool roundedDown = false;
  for (int i = 0; i < -e; ++i) roundedDown = DivideBy(n, 5) || roundedDown;
  return TopBits(n, e - 32 * static_cast<int>(n.size()) + 1, roundedDown);
}

constexpr auto kPowersOfTen = [] {
  std::array<PowerOfTen, kMaxPower - kMinPower + 1> table{};
  for (int e = kMinPower; e <= kMaxPower; ++e) table[static_cast<std::size_t>(e - kMinPower)] = MakePowerOfTen(e);
  return table;
}();
static_assert(std::all_of(kPowersOfTen.begin(), kPowersOfTen.end(),
                          [](const PowerOfTen& p) { return p.significand >> 63 == 1; }));  // no rounding overflowed
static_assert(kPowersOfTen[-kMinPower].significand == std::uint64_t{1} << 63 &&
              kPowersOfTen[-kMinPower].binaryExponent == -63);
static_assert(kPowersOfTen[1 - kMinPower].significand == std::uint64_t{10} << 60);

// 5^0 to 5^11; 5^12 divides no scaled bound (they stay below 2^27).
constexpr auto kPowersOfFive = [] {
  std::array<std::uint32_t, 12> table{1};
  for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 5;
  return table;
}();

// floor(e * log10(2)) and floor(e * log10(2) - log10(4/3)) from 2^22 * log10(2) = 1262611.7 and
// 2^22 * log10(4/3) = 524031.3, exact over a float's exponents.
constexpr int FloorLog10Pow2(int e) { return (e * 1262611) >> 22; }
constexpr int FloorLog10ThreeQuartersPow2(int e) { return (e * 1262611 - 524031) >> 22; }

// m * 2^q / 10^scale rounded down, its last bit set when it is not whole (rounding to odd): compared with
// an even number, it comes out as the exact value does.
std::uint64_t ScaledToOdd(std::uint32_t m, int q, int scale) {
  const PowerOfTen& power = kPowersOfTen[static_cast<std::size_t>(-scale - kMinPower)];
  // The 96-bit product m * significand, without its low 32 bits, then shifted to whole units.
  const std::uint64_t low = m * (power.significand & 0xFFFF'FFFF);
  const std::uint64_t high = m * (power.significand >> 32) + (low >> 32);
  const std::uint64_t floor = high >> (-(q + power.binaryExponent) - 32);
  // Whole when the powers of two and of five of 10^scale * 2^-q divide m.
  const bool whole =
      std::countr_zero(m) >= scale - q && (scale <= 0 || (scale < static_cast<int>(kPowersOfFive.size()) &&
                                                          m % kPowersOfFive[static_cast<std::size_t>(scale)] == 0));
  return floor | (whole ? 0 : 1);
}

// The numbers that read back as the float, in quarters of the scale's unit, to odd. A float with an even
// significand takes the numbers halfway to its neighbours too (reading rounds halfway to even).
struct Interval {
  std::uint64_t below = 0;
  std::uint64_t above = 0;
  bool closed = false;

  bool Contains(std::uint64_t units) const {
    const std::uint64_t quarters = 4 * units;
    return closed ? below <= quarters && quarters <= above : below < quarters && quarters < above;
  }
};

Decimal Trimmed(std::uint64_t units, int scale) {
  while (units % 10 == 0) {
    units /= 10;
    ++scale;
  }
  return {static_cast<std::uint32_t>(units), scale};
}

}  // namespace

// Schubfach's way to the interval that reads back as the float, scaled by a power of ten near its width,
// then printf's choice in it: the correctly rounded digits of the fewest that land inside. With 10^k the
// power of ten below the width, the interval holds one multiple of 10^(k+1) at most, and the multiple of
// 10^k nearest the float reads back, or where the float below is nearer, that of 10^(k-1).
Decimal ShortestDecimal(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);  // the web build's C++ library has no std::bit_cast
  const std::uint32_t field = bits >> 23, fraction = bits & 0x7F'FFFF;
  const std::uint32_t c = field == 0 ? fraction : fraction | 0x80'0000;
  const int q = field == 0 ? -149 : static_cast<int>(field) - 150;  // value = c * 2^q
  const bool nearerBelow = fraction == 0 && field > 1;
  const int scale = (nearerBelow ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q)) - 1;  // k - 1

  const Interval interval{ScaledToOdd(4 * c - (nearerBelow ? 1 : 2), q, scale), ScaledToOdd(4 * c + 2, q, scale),
                          c % 2 == 0};
  const std::uint64_t quarters = ScaledToOdd(4 * c, q, scale);
  const std::uint64_t units = quarters >> 2;
  // The multiple of `step` nearest the value, halfway to the even one.
  auto nearest = [quarters, units](std::uint64_t step) {
    const std::uint64_t below = units / step * step, half = 4 * below + 2 * step;
    return quarters < half || (quarters == half && below / step % 2 == 0) ? below : below + step;
  };

  const std::uint64_t coarse = nearest(100);
  if (interval.Contains(coarse)) return Trimmed(coarse, scale);
  // With the nearest multiple of 10^(k+1) outside, the other may be inside and a multiple of 10^(k+2), and
  // so the nearest of that shorter length.
  const std::uint64_t other = coarse <= units ? coarse + 100 : coarse - 100;
  if (other % 1000 == 0 && interval.Contains(other)) return Trimmed(other, scale);
  const std::uint64_t fine = nearest(10);
  if (interval.Contains(fine)) return Trimmed(fine, scale);
  return Trimmed(nearest(1), scale);
}

}  // namespace zef
