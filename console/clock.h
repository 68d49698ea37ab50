#pragma once

#include <cstdint>

#include "console/machine_time.h"

namespace zef {

// The emulated PC's one clock: machine time since the start, and the BIOS time of day derived from it.
class Clock {
 public:
  explicit Clock(Micros startTimeOfDay) : m_startTicks(TicksSinceMidnight(startTimeOfDay)) {}

  Micros Now() const { return m_now; }
  // Charges `nanos` of work; fractions of a microsecond are carried to the next charge.
  void Spend(std::int64_t nanos) {
    m_debtNanos += nanos;
    m_now += m_debtNanos / 1000;
    m_debtNanos %= 1000;
  }
  void RunTo(Micros t) {
    if (t > m_now) m_now = t;
  }

  // The time of day in seconds since midnight, as DOS keeps it: hours x 3600 + minutes x 60 + seconds
  // + hundredths / 100, advancing once per tick.
  float TimeOfDaySeconds() const;

 private:
  static std::int64_t TicksSinceMidnight(Micros timeOfDay);

  std::int64_t m_startTicks;
  Micros m_now = 0;
  std::int64_t m_debtNanos = 0;
};

}  // namespace zef
