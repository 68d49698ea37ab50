/*
 * Places, draws and moves the asteroid, which lives in the caller's Ship and is changed in place.
 * A step erases the circle, shifts its centre and draws it again. Past the lower limit, a spawn
 * overwrites the same Ship with a new place and radius.
 */
#include "flight/asteroid.h"

#include <cmath>

#include "flight/fighter.h"

namespace zef {

namespace {

void DrawAsteroid(Console& console, const Ship& Asteroid, int colour) {
  console.DrawCircle(Asteroid.X, Asteroid.Y, Asteroid.Radius, colour);
}

}  // namespace

void PlaceAsteroid(Ship& Asteroid, float xDraw, float radiusDraw) {
  Asteroid.X = std::floor(xDraw * 280.0f) + 20;
  Asteroid.Y = 7;
  Asteroid.Radius = std::floor(radiusDraw * 9.0f) + 4;
  // X starts as 20 to 299. Values of 281 to 299 fold back to 241 to 259, and 20 to 39 move to 60
  // to 79, so the centre ends within 40 to 280.
  if (Asteroid.X > 280) Asteroid.X = Asteroid.X - 40;
  if (Asteroid.X < 40) {
    Asteroid.X = Asteroid.X + 40;
  } else {
    Asteroid.Y = Asteroid.Y + 30;
  }
}

void SpawnAsteroid(Console& console, Ship& Asteroid) {
  // Every spawn reseeds, so the place follows from the clock at that moment.
  console.SeedRandomFromClock();
  const float xDraw = console.Random();
  const float radiusDraw = console.Random();
  PlaceAsteroid(Asteroid, xDraw, radiusDraw);
  DrawAsteroid(console, Asteroid, kAsteroidColour);
}

void StepAsteroid(Console& console, Ship& Asteroid) {
  DrawAsteroid(console, Asteroid, kBackground);
  const float d = std::floor(console.Random() * 100.0f);
  // 51 of the 100 values of d drift left.
  if (d > 50) {
    Asteroid.X = Asteroid.X + 1;
  } else {
    Asteroid.X = Asteroid.X - 1;
  }
  Asteroid.Y = Asteroid.Y + 1;
  DrawAsteroid(console, Asteroid, kAsteroidColour);
  if (Asteroid.Y > 185) {
    // Erase first: the spawn overwrites the position and radius needed to find this circle.
    DrawAsteroid(console, Asteroid, kBackground);
    SpawnAsteroid(console, Asteroid);
  }
}

}  // namespace zef
