#pragma once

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

}  // namespace zef
