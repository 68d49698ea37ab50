#pragma once

#include "console/console.h"
#include "flight/flight_state.h"
#include "frontend/tail_call.h"

namespace zef {

// The framed menu on the text screen and its invisible numeric entry: 1 flies, 2 shows the
// instructions, 0 says farewell and ends the program, any other number shows the menu again.
TailCall RunMainMenu(Console& console, PilotRecord& pilot);

}  // namespace zef
