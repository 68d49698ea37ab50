#pragma once

#include <chrono>

#include "console/machine_time.h"

namespace zef {

using SteadyClock = std::chrono::steady_clock;
using WallTime = SteadyClock::time_point;

// Ties machine time to the wall clock: machine time m is due at wall time anchor + (m - anchorMachine),
// or `rate` times as fast (a replay watched fast). The machine may run ahead of its due time by a few
// milliseconds of the wall clock and then sleeps until it is due; when it falls far behind (a stall, a
// suspended process, a pause) the tie is moved instead, so lost time is never caught up in a burst.
// Both allowances are wall time, whatever the rate: a replay at 8x is as far behind after a late timer
// as one at 1x.
class Pacer {
 public:
  static constexpr Micros kMaxAhead = 2'000;    // wall microseconds: the machine sleeps once this far ahead
  static constexpr Micros kMaxBehind = 25'000;  // wall microseconds: beyond this, time lost is given up

  explicit Pacer(WallTime start) : m_anchorWall(start) {}
  // Machine time `machine` is due at `wall`.
  Pacer(WallTime wall, Micros machine) : m_anchorWall(wall), m_anchorMachine(machine) {}

  // The machine time due at `wall`.
  Micros MachineAt(WallTime wall) const;
  // The wall time at which machine time `m` is due.
  WallTime WallAt(Micros m) const;
  // Ties machine time `m` to wall time `wall` from now on.
  void Anchor(WallTime wall, Micros m);
  // From `wall` on, machine time runs `rate` times as fast as the wall clock (a replay watched fast).
  void SetRate(WallTime wall, double rate);
  // Called with the machine's time as it reaches the host: gives up time lost beyond kMaxBehind.
  void Observe(Micros now, WallTime wall);
  // Whether a busy machine at `now` should sleep until WallAt(now).
  bool TooFarAhead(Micros now, WallTime wall) const {
    return WallAt(now) - wall > std::chrono::microseconds(kMaxAhead);
  }

 private:
  WallTime m_anchorWall;
  Micros m_anchorMachine = 0;
  double m_rate = 1.0;
};

}  // namespace zef
