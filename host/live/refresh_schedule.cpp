/*
 * Finds when to wake for the next refresh still without a picture.
 */
#include "host/live/refresh_schedule.h"

namespace zef {

WallTime RefreshSchedule::WakeFor(WallTime due) const {
  WallTime refresh = WallOf(Grid().AtOrAfter(GridTime(due)));
  // Without the extra nanosecond, AtOrAfter could return the presented refresh again.
  if (Presented(refresh)) refresh = WallOf(Grid().AtOrAfter(GridTime(m_lastPresented) + std::chrono::nanoseconds(1)));
  return refresh - m_lead;
}

}  // namespace zef
