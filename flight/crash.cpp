#include "flight/crash.h"

#include "console/rounding.h"
#include "debrief/debriefing.h"
#include "debrief/flashing_line.h"
#include "flight/fighter.h"

namespace zef {

namespace {

constexpr float kRingToneTicks = 0.2f;
constexpr char kDeathLine[] = "           Y O U   D I E!";

// Each ring waits for the tone before it, so the speaker sets the pace of the explosion.
void Ring(Console& console, int frequency, float x, float y, float r, int colour) {
  console.PlayTone(frequency, kRingToneTicks);
  console.DrawCircle(x, y, r, colour);
}

// Radii 2, 3.5, ..., 9.5, each sounding at 25 Hz a pixel.
void GrowingSweep(Console& console, const Ship& Fighter, float dx, float dy, int colour) {
  for (float r = 2; r <= 10; r = r + 1.5f) {
    Ring(console, static_cast<int>(RoundHalfEven(r * 25)), Fighter.X + dx, Fighter.Y + dy, r, colour);
  }
}

// Radii 10, 8.5, ..., 2.5.
void ShrinkingSweep(Console& console, const Ship& Fighter, float dx, float dy, int colour) {
  for (float r = 10; r >= 2; r = r - 1.5f) {
    Ring(console, static_cast<int>(RoundHalfEven(r * 25)), Fighter.X + dx, Fighter.Y + dy, r, colour);
  }
}

void Blast(Console& console, const Ship& Fighter) {
  float f = 200;
  for (float r = 1; r <= 22; r = r + 1.1f) {
    Ring(console, static_cast<int>(RoundHalfEven(f)), Fighter.X, Fighter.Y, r, 41);
    f = f - 5;
  }
}

void Collapse(Console& console, const Ship& Fighter) {
  float f = 150;
  for (float r = 22; r >= 1; r = r - 1.1f) {
    Ring(console, static_cast<int>(RoundHalfEven(f)), Fighter.X, Fighter.Y, r, kBackground);
    f = f - 5;
    console.CountingPause(100);
  }
}

// The test comes first: a space already waiting ends it before the line is ever shown, and every
// other waiting key costs one whole flash.
void FlashUntilSpace(Console& console) {
  while (console.ReadKeyNoWait() != " ") {
    FlashPass(console, 12, 1, {{{4, kDeathLine, 250}, {kBackground, kDeathLine, 300}, {40, kDeathLine, 250}}});
  }
}

}  // namespace

void RunCrashSequence(Console& console, const Ship& Fighter, float Score, const std::string& PilotName) {
  GrowingSweep(console, Fighter, 3, 3, 40);
  console.CountingPause(50);
  ShrinkingSweep(console, Fighter, -4, -1, kBackground);
  console.CountingPause(150);
  GrowingSweep(console, Fighter, 3, 3, 39);
  ShrinkingSweep(console, Fighter, 3, 3, kBackground);
  GrowingSweep(console, Fighter, 7, -3, 40);
  GrowingSweep(console, Fighter, 7, -3, 40);
  console.CountingPause(50);
  ShrinkingSweep(console, Fighter, -9, 1, kBackground);
  console.CountingPause(50);
  ShrinkingSweep(console, Fighter, -9, 1, kBackground);
  Blast(console, Fighter);
  Collapse(console, Fighter);
  FlashUntilSpace(console);
  console.WaitKeyOrSeconds(1);
  RunDebriefing(console, Score, PilotName);
}

}  // namespace zef
