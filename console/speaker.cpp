/*
 * Keeps the speaker's tones in order of time. Queries and additions alike go through Pending,
 * which drops the ended tones for good, so `now` must not run backwards between calls.
 */
#include "console/speaker.h"

#include <algorithm>

#include "console/rounding.h"

namespace zef {

std::int64_t Speaker::StepsFor(float durationTicks) {
  const std::int64_t u = RoundHalfEven(durationTicks * 22.0f);
  // The halving drops a fraction: 1 tick gives 22 + 11 = 33 steps, half a tick 11 + 5 = 16.
  return u + u / 2;
}

const std::deque<ToneSegment>& Speaker::Pending(Micros now) {
  while (!m_pending.empty() && m_pending.front().end <= now) m_pending.pop_front();
  return m_pending;
}

Micros Speaker::ReadyAt(Micros now) {
  const auto& pending = Pending(now);
  if (pending.empty()) return now;
  if (pending.size() == 1 && pending.front().start > now) return now;
  return std::max(now, pending.back().end - kOneStep);
}

ToneSegment Speaker::Queue(Micros now, int frequency, std::int64_t steps) {
  const auto& pending = Pending(now);
  const Micros start = pending.empty() ? now + kOneStep : pending.back().end;
  const ToneSegment tone{start, start + StepsToMicros(steps), frequency};
  m_pending.push_back(tone);
  return tone;
}


}  // namespace zef
