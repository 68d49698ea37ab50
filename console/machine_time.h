#pragma once

#include <cstdint>
#include <limits>

namespace zef {

// Machine time: whole microseconds since the program started.
using Micros = std::int64_t;
inline constexpr Micros kForever = std::numeric_limits<Micros>::max();

// The PC's timer chip runs at 1193182 Hz and the BIOS clock ticks every 65536 counts (18.2 Hz).
inline constexpr std::int64_t kPitHz = 1193182;
inline constexpr std::int64_t kPitCountsPerTick = 65536;

// Start of clock tick k (tick 0 is the program start), rounded up to a whole microsecond.
constexpr Micros TickStart(std::int64_t tick) {
  return (tick * kPitCountsPerTick * 1'000'000 + kPitHz - 1) / kPitHz;
}

// Number of whole ticks that have begun at or before `t`.
constexpr std::int64_t TicksAt(Micros t) {
  return (t * kPitHz) / (kPitCountsPerTick * 1'000'000);
}

// Tones are measured in 32nds of a tick (about 1.716 ms).
inline constexpr std::int64_t kStepsPerTick = 32;

// Length of n tone steps in microseconds, to the nearest microsecond.
constexpr Micros StepsToMicros(std::int64_t steps) {
  const std::int64_t den = kPitHz * kStepsPerTick;
  return (steps * kPitCountsPerTick * 1'000'000 + den / 2) / den;
}

}  // namespace zef
