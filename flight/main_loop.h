#pragma once

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

// The passes of a flight on a field that is set up: one key a pass, the edges and the collision test
// every pass, and the asteroid's step on a roll over 270 of 300. A score of exactly 2000 at the end of a
// pass hands over to the debriefing; a collision to the crash. It never returns.
[[noreturn]] void RunMainLoop(Console& console, FlightState& flight);

}  // namespace zef
