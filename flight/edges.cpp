#include "flight/edges.h"

#include "flight/crash.h"
#include "flight/fighter.h"

namespace zef {

namespace {

// Erase at the outside place, set the one coordinate, draw at the edge.
void Correct(Console& console, Ship& Fighter, float Ship::*coordinate, float value) {
  DrawFighter(console, Fighter, kBackground);
  Fighter.*coordinate = value;
  DrawFighter(console, Fighter, kFighterColour);
}

}  // namespace

bool AsteroidTouchesFighter(const Ship& Fighter, const Ship& Asteroid) {
  // The wings stand 10 pixels to either side; vertically only the centre row counts.
  return Fighter.X + 10 >= Asteroid.X - Asteroid.Radius && Fighter.X - 10 <= Asteroid.X + Asteroid.Radius &&
         Asteroid.Y - Asteroid.Radius <= Fighter.Y && Asteroid.Y + Asteroid.Radius >= Fighter.Y;
}

void CheckEdgesAndCollision(Console& console, Ship& Fighter, const Ship& Asteroid, float Score,
                            const std::string& PilotName) {
  // Only the first case that matches applies; Y is looked at only once X is well inside.
  if (Fighter.X >= 300) {
    Correct(console, Fighter, &Ship::X, 298);
  } else if (Fighter.X <= 20) {
    Correct(console, Fighter, &Ship::X, 22);
  } else if (Fighter.Y >= 185) {
    Correct(console, Fighter, &Ship::Y, 183);
  } else if (Fighter.Y <= 20) {
    Correct(console, Fighter, &Ship::Y, 22);
  }
  if (AsteroidTouchesFighter(Fighter, Asteroid)) RunCrashSequence(console, Fighter, Score, PilotName);
}

}  // namespace zef
