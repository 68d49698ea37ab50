#pragma once

#include <string>

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

// The falling tone, then two bolts straight up from the nose, two pixels a frame. A head that meets the
// asteroid's centre row within its span of the fighter's centre column explodes it: 50 points, the
// wipe, a new asteroid. Nothing else moves while the bolts fly.
void FireLasers(Console& console, const Ship& Fighter, float& Score, Ship& Asteroid, const std::string& PilotName);

}  // namespace zef
