#pragma once

#include <string>

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

// Whether the asteroid touches the fighter: the fighter's span from X - 10 to X + 10 meets the
// asteroid's, and the fighter's centre row lies within the asteroid's rows. Touching counts.
bool AsteroidTouchesFighter(const Ship& Fighter, const Ship& Asteroid);

// Pulls a fighter that has left the field back to its edge, one coordinate a call, then tests it against
// the asteroid. A contact runs the crash, which hands Score and PilotName on to the debriefing and never
// comes back.
void CheckEdgesAndCollision(Console& console, Ship& Fighter, const Ship& Asteroid, float Score,
                            const std::string& PilotName);

}  // namespace zef
