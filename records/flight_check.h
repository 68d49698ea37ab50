#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/machine_time.h"
#include "console/result.h"
#include "host/headless/headless_host.h"

namespace zef {

// A flight sent to a hall that others trust (everyone's, on a server) is checked as the hall of fame
// checks an entry, by replaying it, with bounds of its own: what a stranger sends must not take more
// than a whole game's machine time, nor more than its share of the server's processor.
struct CheckLimits {
  Micros maxMachineTime = kDefaultMaxTime;
  double cpuSeconds = 1.0;  // of the thread that replays it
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
