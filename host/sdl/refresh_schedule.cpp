/*
 * Picks when to wake for a picture: the first refresh at or after its due time, less m_lead.
 */
#include "host/sdl/refresh_schedule.h"

namespace zef {

WallTime RefreshSchedule::WakeFor(WallTime due) const {
  WallTime refresh = Wall(Grid().AtOrAfter(Since(due)));
  // That refresh already has its picture; one nanosecond past the last presented moves on to the
  // next.
  if (Presented(refresh)) refresh = Wall(Grid().AtOrAfter(Since(m_lastPresented) + std::chrono::nanoseconds(1)));
  return refresh - m_lead;
}

}  // namespace zef
