#pragma once

#include <string>

#include "console/console.h"

namespace zef {

// Rates the pilot by the score and shows one of the seven message screens, then the credits, which
// end the program.
[[noreturn]] void RunDebriefing(Console& console, float Score, const std::string& PilotName);

}  // namespace zef
