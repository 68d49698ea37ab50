#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/machine_time.h"
#include "console/result.h"

namespace zef {

// How much a check of one flight may cost: the machine time of a whole game, and the processor time of
// the thread that replays it.
struct CheckLimits {
  Micros maxMachineTime = 3600LL * 1'000'000;
  double cpuSeconds = 1.0;
};

// What a replay link's keys flew to, played again headless.
struct CheckedFlight {
  std::string pilotName;  // UTF-8
  std::string callsign;   // UTF-8
  int score = 0;
  Micros startTimeOfDay = 0;
  // The flight as the PC took it: the start, the speed and every key event up to the rating, in one
  // form whatever the link's encoding. Two links of these bytes are one flight.
  std::string flightBytes;
  std::string link;  // the fragment ("#r1." and the payload), encoded afresh from the recording
};

// Replays the link `link` (the page's address with its fragment, or the fragment alone) headless within
// `limits`; fails with the reason when it does not fly to a finished flight: one that reaches its
// debriefing, and ends as its recording says it ended.
Result<CheckedFlight> CheckFlight(std::string_view link, const CheckLimits& limits);

}  // namespace zef
