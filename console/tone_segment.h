#pragma once

#include <algorithm>

#include "console/machine_time.h"

namespace zef {

// A stretch of the speaker's output: a square wave at `frequency` Hz from `start` up to `end`
// (machine time). Frequency 0 is a silent tone.
struct ToneSegment {
  Micros start = 0;
  Micros end = 0;
  int frequency = 0;
  bool operator==(const ToneSegment&) const = default;
};

// The speaker falls silent at `at`: of `tones`, in order and never overlapping, those from `at` on are
// dropped and the one sounding then is cut there.
template <class Tones>
void SilenceTones(Tones& tones, Micros at) {
  while (!tones.empty() && tones.back().start >= at) tones.pop_back();
  if (!tones.empty()) tones.back().end = std::min(tones.back().end, at);
}

}  // namespace zef
