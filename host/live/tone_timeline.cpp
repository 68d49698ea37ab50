/*
 * Keeps the tones in a queue ordered by time, under one mutex: Add appends at the back, while Take
 * copies out a stretch and drops ended tones from the front.
 */
#include "host/live/tone_timeline.h"

#include <algorithm>

namespace zef {

void ToneTimeline::Add(const ToneSegment& tone) {
  {
    const std::lock_guard lock(m_mutex);
    // Nobody plays tones long past; a timeline whose sound device has gone quiet stays small.
    constexpr Micros kForgetAfter = 2'000'000;
    while (!m_tones.empty() && m_tones.front().end < tone.start - kForgetAfter) m_tones.pop_front();
    m_tones.push_back(tone);
  }
  // Called with the mutex released, so the callback can use the timeline without deadlock.
  if (m_added) m_added();
}

void ToneTimeline::Silence(Micros time) {
  const std::lock_guard lock(m_mutex);
  SilenceTones(m_tones, time);
}

bool ToneTimeline::SoundsAfter(Micros time) const {
  const std::lock_guard lock(m_mutex);
  return std::any_of(m_tones.rbegin(), m_tones.rend(),
                     [time](const ToneSegment& tone) { return tone.end > time && tone.frequency > 0; });
}

void ToneTimeline::Take(Micros from, Micros to, std::vector<ToneSegment>& out) {
  out.clear();
  const std::lock_guard lock(m_mutex);
  while (!m_tones.empty() && m_tones.front().end <= from) m_tones.pop_front();
  for (const ToneSegment& tone : m_tones) {
    // Starts only grow, so no later tone can qualify; one starting exactly at `to` is left for a
    // later call.
    if (tone.start >= to) break;
    out.push_back(tone);
  }
}

}  // namespace zef
