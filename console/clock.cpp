#include "console/clock.h"

namespace zef {

namespace {
constexpr std::int64_t kTicksPerDay = 1'573'040;  // the BIOS counter wraps at midnight
}

std::int64_t Clock::TicksSinceMidnight(Micros timeOfDay) { return TicksAt(timeOfDay) % kTicksPerDay; }

float Clock::TimeOfDaySeconds() const {
  const std::int64_t ticks = (m_startTicks + TicksAt(m_now)) % kTicksPerDay;
  // DOS turns the tick count into hours, minutes, seconds and hundredths; the sum keeps the hundredths.
  const std::int64_t hundredths = ticks * kPitCountsPerTick * 100 / kPitHz;
  return static_cast<float>(hundredths / 100) + static_cast<float>(hundredths % 100) / 100.0f;
}

}  // namespace zef
