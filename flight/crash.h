#pragma once

#include <string>

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

// The fighter blows up in rings and tones at (Fighter.X, Fighter.Y); "Y O U   D I E!" flashes until
// the space bar, then the debriefing rates Score and the program ends.
[[noreturn]] void RunCrashSequence(Console& console, const Ship& Fighter, float Score,
                                   const std::string& PilotName);

}  // namespace zef
