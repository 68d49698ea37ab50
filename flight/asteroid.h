#pragma once

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

inline constexpr int kAsteroidColour = 14;  // yellow

// Places the asteroid from the two random draws of a spawn (fractions in [0, 1)): the first gives X,
// the second the radius. Near the left edge it goes to the top row of the field, otherwise 30 lower.
void PlaceAsteroid(Ship& Asteroid, float xDraw, float radiusDraw);

// Seeds the random numbers from the clock, places a new asteroid and draws it. The old one is not
// erased here.
void SpawnAsteroid(Console& console, Ship& Asteroid);

// One pixel down and one to the side, a little more often left; past row 185 it is replaced.
void StepAsteroid(Console& console, Ship& Asteroid);

}  // namespace zef
