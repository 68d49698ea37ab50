#pragma once

#include <chrono>

#include "host/render/presenter.h"
#include "host/live/pacer.h"

namespace zef {

// A moment of the wall clock on the presenter's clock, which counts from the steady clock's epoch, and back.
inline RefreshGrid::Time GridTime(WallTime t) {
  return std::chrono::duration_cast<RefreshGrid::Time>(t.time_since_epoch());
}
inline WallTime WallOf(RefreshGrid::Time t) { return WallTime(std::chrono::duration_cast<SteadyClock::duration>(t)); }

// The display's refreshes on the wall clock, and which of them the window has presented: at most one
// picture a refresh, for the display shows no more.
class RefreshSchedule {
 public:
  // Refreshes at `phase` + k x `interval`; a picture is chosen `lead` before its refresh (with vsync, the
  // time to draw it before the present waits for the display).
  RefreshSchedule(WallTime phase, std::chrono::nanoseconds interval, std::chrono::nanoseconds lead)
      : m_phase(phase), m_interval(interval), m_lead(lead) {}

  // The grid on the presenter's clock.
  RefreshGrid Grid() const { return {GridTime(m_phase), m_interval}; }

  // The refresh whose picture is chosen at `now`: the last one, or with a lead the one coming up.
  WallTime RefreshAt(WallTime now) const { return WallOf(Grid().AtOrBefore(GridTime(now + m_lead))); }
  // Whether `refresh` has had its picture already.
  bool Presented(WallTime refresh) const { return refresh <= m_lastPresented; }
  // When to wake to show what is due at `due`: before the first refresh at or after it that has had
  // no picture yet.
  WallTime WakeFor(WallTime due) const;
  // When the picture of the refresh after the one chosen at `now` is chosen: the moment to look again
  // at what is read once a refresh, in the same wake-up as that picture.
  WallTime NextChoice(WallTime now) const { return RefreshAt(now) + m_interval - m_lead; }
  // A picture went to `refresh`.
  void Present(WallTime refresh) { m_lastPresented = refresh; }
  // The present waited for the display until `at`: the refreshes fall at that phase.
  void Rephase(WallTime at) { m_phase = m_lastPresented = at; }

 private:
  WallTime m_phase;
  std::chrono::nanoseconds m_interval;
  std::chrono::nanoseconds m_lead;
  WallTime m_lastPresented = WallTime::min();
};

}  // namespace zef
