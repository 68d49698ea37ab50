/*
 * Queues published screens by due time and hands out the newest one due at a refresh. Screens are
 * swapped rather than copied, so their buffers go round between the publisher, the queue, the
 * spares and the front screen.
 */
#include "host/render/presenter.h"

#include <utility>

namespace zef {

namespace {

using Time = RefreshGrid::Time;

// Whole intervals from the phase to `t`, rounded towards minus infinity.
std::int64_t Floor(Time t, const RefreshGrid& grid) {
  const std::int64_t offset = (t - grid.phase).count(), interval = grid.interval.count();
  // Division alone rounds towards zero: with an interval of 10, an offset of -1 must give -1, not
  // 0.
  return offset >= 0 ? offset / interval : -((-offset + interval - 1) / interval);
}

}  // namespace

Time RefreshGrid::AtOrBefore(Time t) const {
  // Without a positive interval every moment counts as a refresh, and Floor never divides by zero.
  if (interval <= Time::zero()) return t;
  return phase + interval * Floor(t, *this);
}

Time RefreshGrid::AtOrAfter(Time t) const {
  const Time before = AtOrBefore(t);
  return before == t ? t : before + interval;
}

void Presenter::Recycle(Screen& screen) {
  m_spares.emplace_back();
  std::swap(m_spares.back(), screen);
}

void Presenter::Publish(Screen& staged, Time due) {
  // A screen that is due no earlier than the refresh of this one is replaced before any refresh shows it.
  const Time shownAt = m_grid.AtOrAfter(due);
  // With refreshes at 10 and 20, screens due at 12 and 18 would both first show at 20, so the
  // earlier one goes.
  while (!m_queue.empty() && m_grid.AtOrAfter(m_queue.back().due) >= shownAt) {
    Recycle(m_queue.back().screen);
    m_queue.pop_back();
  }
  if (m_queue.size() == kMostWaiting) {
    Recycle(m_queue.front().screen);
    m_queue.pop_front();
  }
  Entry& entry = m_queue.emplace_back();
  entry.due = due;
  entry.number = ++m_published;
  std::swap(entry.screen, staged);
  if (!m_spares.empty()) {
    std::swap(staged, m_spares.back());
    m_spares.pop_back();
  }
}

std::optional<std::uint64_t> Presenter::Take(Time refresh, Screen& front) {
  std::size_t shown = 0;
  while (shown < m_queue.size() && m_queue[shown].due <= refresh) ++shown;
  if (shown == 0) return std::nullopt;
  Entry& entry = m_queue[shown - 1];
  // The old front screen lands in the entry, and the loop below recycles it.
  std::swap(front, entry.screen);
  const std::uint64_t number = entry.number;
  for (std::size_t i = 0; i < shown; ++i) {
    Recycle(m_queue.front().screen);
    m_queue.pop_front();
  }
  return number;
}

std::optional<Time> Presenter::NextDue() const {
  if (m_queue.empty()) return std::nullopt;
  return m_queue.front().due;
}

}  // namespace zef
