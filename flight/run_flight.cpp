#include "flight/run_flight.h"

namespace zef {

// FIXME: the flight itself; until it lands, choosing it ends the program.
void RunFlight(Console& console, FlightState& flight) {
  (void)flight;
  console.EndProgram();
}

}  // namespace zef
