#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "console/host.h"
#include "host/live/pacer.h"

namespace zef {

// What ends a wait of the program as the platform waits: an event, the quit, a pause, a replay watched
// at another speed, or the wall clock reaching the wait's end.
struct NextInput {
  enum class Kind { Event, Quit, Pause, Rate, Timeout } kind = Kind::Timeout;
  InputEvent event{};  // Event: the runtime gives it the machine time of `wall`
  WallTime wall{};     // Event, Pause, Rate: its moment
  std::string note{};  // Event, for a recording: what was really pressed, when `event.key` only stands in for it
  double rate = 1.0;   // Rate: machine time runs this many times as fast as the wall clock from then on
};

// One wait of the program, as the platform waits it out.
struct LiveWait {
  Micros now = 0;  // the machine's time
  Micros end = 0;  // machine time runs up to here at most: the deadline or a replay's next event (kForever: none)
  Pacer pacer{WallTime{}};
  // When the wait ends by the wall clock: nothing for a busy machine that is due (a look, no wait),
  // WallTime::max() for one with no time limit.
  std::optional<WallTime> until;

  // The machine time at `wall` up to which the program can queue no more tones: during a wait, machine
  // time runs with the wall clock up to the wait's end.
  Micros FinalAt(WallTime wall) const { return std::max(now, std::min(end, pacer.MachineAt(wall))); }
};

}  // namespace zef
