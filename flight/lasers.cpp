#include "flight/lasers.h"

#include "console/rounding.h"
#include "flight/asteroid.h"
#include "flight/fighter.h"
#include "flight/status_line.h"

namespace zef {

namespace {

constexpr int kBoltColour = 2;

void PlayFallingTone(Console& console) {
  // All six are queued before the first frame; the frames are drawn while the last one sounds.
  for (float f = 800; f >= 700; f = f - 20) console.PlayTone(static_cast<int>(RoundHalfEven(f)), 0.5f);
}

// Draws 13 pixels up from the head in each column, then wipes the lowest two: an 11-pixel streak.
void DrawBoltFrame(Console& console, float X, float y) {
  console.DrawLine(X - 2, y, X - 2, y - 12, kBoltColour);
  console.DrawLine(X + 2, y, X + 2, y - 12, kBoltColour);
  console.DrawLine(X - 2, y, X - 2, y - 1, kBackground);
  console.DrawLine(X + 2, y, X + 2, y - 1, kBackground);
}

// Only the exact centre row counts, and only the fighter's centre column, not the bolts' columns.
bool BoltsHit(const Ship& Fighter, const Ship& Asteroid, float y) {
  return y == Asteroid.Y && Asteroid.X - Asteroid.Radius <= Fighter.X && Asteroid.X + Asteroid.Radius >= Fighter.X;
}

void Explode(Console& console, const Ship& Fighter, float& Score, Ship& Asteroid, float y) {
  const float X = Fighter.X;
  // Three rings around the left bolt's head; the asteroid's radius serves as their counter.
  Asteroid.Radius = 4;
  for (int c = 38; c <= 40; ++c) {
    console.DrawCircle(X - 2, y, Asteroid.Radius, c);
    Asteroid.Radius = Asteroid.Radius + 1;
  }
  Score = Score + 50;
  console.DrawLine(X - 2, y, X - 2, y - 1, kBackground);
  console.DrawLine(X + 2, y, X + 2, y - 1, kBackground);
  // The wipe reaches radius 9 whatever the asteroid's size was; each circle is followed by a fill
  // that stops only at the fighter's grey.
  const float bound = Asteroid.Radius + 2;
  for (float r = 1; r <= bound; r = r + 1) {
    console.DrawCircle(Asteroid.X, Asteroid.Y, r, kBackground);
    console.FloodFill(Asteroid.X, Asteroid.Y, kBackground, kFighterColour);
  }
  SpawnAsteroid(console, Asteroid);
}

}  // namespace

void FireLasers(Console& console, const Ship& Fighter, float& Score, Ship& Asteroid, const std::string& PilotName) {
  PlayFallingTone(console);
  for (float y = Fighter.Y - 5; y >= 0; y = y - 2) {
    DrawBoltFrame(console, Fighter.X, y);
    console.DrawCircle(Asteroid.X, Asteroid.Y, Asteroid.Radius, kAsteroidColour);
    if (BoltsHit(Fighter, Asteroid, y)) {
      Explode(console, Fighter, Score, Asteroid, y);
      return;
    }
    ShowStatusLine(console, PilotName, Score);
  }
}

}  // namespace zef
