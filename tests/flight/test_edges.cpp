#include <gtest/gtest.h>

#include "flight/edges.h"
#include "flight/fighter.h"
#include "flight_fixture.h"

namespace zef {
namespace {

using testing::CallsOf;
using testing::CrashRan;
using testing::Field;
using testing::Trace;

// Far above every fighter below.
constexpr Ship kFarAsteroid{160, 7, 4};

TEST(CheckEdgesAndCollision, EdgeLimitsAndContacts) {
  const struct {
    const char* what;
    Ship fighter;
    Ship asteroid;
    int calls;
    float x, y;  // where the fighter ends up
    bool crash;
  } cases[] = {
      {"X at 300", {300, 100, 5}, kFarAsteroid, 1, 298, 100, false},
      {"X at 20", {20, 100, 5}, kFarAsteroid, 1, 22, 100, false},
      {"Y at 185", {100, 185, 5}, kFarAsteroid, 1, 100, 183, false},
      {"Y at 20", {100, 20, 5}, kFarAsteroid, 1, 100, 22, false},
      {"X at 21", {21, 100, 5}, kFarAsteroid, 1, 21, 100, false},
      {"X at 299", {299, 100, 5}, kFarAsteroid, 1, 299, 100, false},
      {"Y at 21", {100, 21, 5}, kFarAsteroid, 1, 100, 21, false},
      {"Y at 184", {100, 184, 5}, kFarAsteroid, 1, 100, 184, false},
      {"X and Y high, one call", {300, 185, 5}, kFarAsteroid, 1, 298, 185, false},
      {"X and Y high, two calls", {300, 185, 5}, kFarAsteroid, 2, 298, 183, false},
      {"X and Y low, one call", {20, 20, 5}, kFarAsteroid, 1, 22, 20, false},
      {"X and Y low, two calls", {20, 20, 5}, kFarAsteroid, 2, 22, 22, false},
      {"touching on the right", {100, 150, 5}, {115, 150, 5}, 1, 100, 150, true},
      {"touching on the left", {100, 150, 5}, {85, 150, 5}, 1, 100, 150, true},
      {"over a wing's top, not the centre row", {160, 160, 5}, {150, 146, 4}, 1, 160, 160, false},
      {"reaching the centre row", {160, 160, 5}, {150, 156, 4}, 1, 160, 160, true},
      {"asteroid's top row on the centre row", {160, 160, 5}, {150, 164, 4}, 1, 160, 160, true},
      {"one row below", {160, 160, 5}, {150, 165, 4}, 1, 160, 160, false},
      {"right edge at X - 11", {100, 150, 5}, {84, 150, 5}, 1, 100, 150, false},
      {"left edge at X + 11", {100, 150, 5}, {116, 150, 5}, 1, 100, 150, false},
      // Only the corrected place touches: the left wing moves from 290 to 288, the asteroid's right edge.
      {"corrected into a contact", {300, 150, 5}, {283, 150, 5}, 1, 298, 150, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A space waits, so that a crash's flashing ends at once.
    Field field("key Space\n");
    Ship fighter = c.fighter;
    const int status = field.Fly([&](Console& console) {
      DrawFighter(console, fighter, kFighterColour);
      for (int i = 0; i < c.calls; ++i) CheckEdgesAndCollision(console, fighter, c.asteroid, 0, "");
    });
    EXPECT_EQ(fighter.X, c.x);
    EXPECT_EQ(fighter.Y, c.y);
    const auto calls = Trace(field.run);
    EXPECT_EQ(CrashRan(calls), c.crash);
    EXPECT_EQ(status != -1, c.crash);
    if (c.crash) {
      // The first ring of the crash is centred 3 pixels right of and below the corrected fighter.
      const auto circles = CallsOf(calls, "DrawCircle");
      for (const auto& circle : circles) {
        if (circle.Number(3) != 40) continue;
        EXPECT_EQ(circle.Number(0), c.x + 3);
        EXPECT_EQ(circle.Number(1), c.y + 3);
        break;
      }
      continue;
    }
    // The fighter stands at its place and nowhere else.
    Field expected;
    expected.Fly([&](Console& console) { DrawFighter(console, Ship{c.x, c.y, 5}, kFighterColour); });
    EXPECT_EQ(field.screen().pixels, expected.screen().pixels);
  }
}

}  // namespace
}  // namespace zef
