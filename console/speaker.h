#pragma once

#include <cstdint>
#include <deque>

#include "console/machine_time.h"
#include "console/tone_segment.h"

namespace zef {

// The PC speaker's play queue: tones sound back to back, on their own, while the program runs.
class Speaker {
 public:
  static constexpr Micros kOneStep = StepsToMicros(1);

  // A duration in clock ticks as whole tone steps: u = d x 22 rounded, and u + u / 2 steps.
  static std::int64_t StepsFor(float durationTicks);

  // The earliest time from `now` at which another tone may be queued: when no tone waits and the one
  // sounding has at most one step left, or when exactly one tone waits and none has begun to sound.
  Micros ReadyAt(Micros now);
  // Appends a tone at `now`. A tone queued to an idle speaker begins at the next step of the music
  // timer, one step later; a tone queued behind another begins as that one ends.
  ToneSegment Queue(Micros now, int frequency, std::int64_t steps);
  // Stops the sound and drops every waiting tone.
  void Silence() { m_pending.clear(); }

  // Tones that have not ended by `now`, the sounding one first.
  const std::deque<ToneSegment>& Pending(Micros now);

 private:
  std::deque<ToneSegment> m_pending;
};

}  // namespace zef
