#pragma once

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

// One whole flight, from the title to the debriefing; it never returns.
[[noreturn]] void RunFlight(Console& console, FlightState& flight);

}  // namespace zef
