#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flight/asteroid.h"
#include "flight/fighter.h"
#include "flight/main_loop.h"
#include "flight_fixture.h"

namespace zef {
namespace {

using testing::CrashRan;
using testing::Field;
using testing::Trace;
using testing::TracedCall;

constexpr Micros kNoon = 12LL * 3600 * 1'000'000;

// Sets up a field with the fighter and the asteroid where the test wants them and flies it.
int Fly(Field& field, Ship fighter, Ship asteroid, float score) {
  field.pilot.Score = score;
  field.flight.Fighter = fighter;
  field.flight.Asteroid = asteroid;
  return field.Fly([&](Console& console) {
    DrawFighter(console, field.flight.Fighter, kFighterColour);
    console.DrawCircle(asteroid.X, asteroid.Y, asteroid.Radius, kAsteroidColour);
    RunMainLoop(console, field.flight);
  });
}

// Passes of the main loop: its key polls before the crash or the debriefing takes over the screen.
int Passes(const std::vector<TracedCall>& calls) {
  int passes = 0;
  for (std::size_t i = 1; i < calls.size(); ++i) {
    const TracedCall& call = calls[i];
    if (call.op == "ClearScreen" || call.op == "SetScreenMode" || call.op == "EndProgram") break;
    if (call.op == "PlayTone" && call.args.at(1) == "0.2") break;
    passes += call.op == "ReadKeyNoWait" ? 1 : 0;
  }
  return passes;
}

TEST(RunMainLoop, TheFortiethHitEndsTheFlightAtTheEndOfItsPass) {
  Field field("key Space\n");
  const int status = Fly(field, {160, 160, 5}, {160, 37, 5}, 1950);
  EXPECT_NE(status, -1);
  EXPECT_NE(status, 4);
  const auto calls = Trace(field.run);
  EXPECT_EQ(field.pilot.Score, 2000);
  EXPECT_EQ(Passes(calls), 1);
  EXPECT_FALSE(CrashRan(calls));
}

TEST(RunMainLoop, AMissAt1950FliesOn) {
  Field field("key Space\n", 3LL * 1'000'000);
  EXPECT_EQ(Fly(field, {160, 160, 5}, {40, 100, 4}, 1950), 4);
  EXPECT_EQ(field.pilot.Score, 1950);
  EXPECT_GT(Passes(Trace(field.run)), 100);
}

TEST(RunMainLoop, OnlyTheArrowsTwoByteValuesMove) {
  // Capital H, P, K and M come as one character each and are dropped, as are Esc and Enter.
  Field field("text HPKM\nkey Esc\nkey Enter\nkey Up\n", 2LL * 1'000'000);
  EXPECT_EQ(Fly(field, {160, 160, 5}, {40, 60, 4}, 0), 4);
  EXPECT_EQ(field.flight.Fighter.X, 160);
  EXPECT_EQ(field.flight.Fighter.Y, 150);
}

// The fighter sits on the new asteroid's row, over the columns 241 to 259 that a spawn picks twice as
// often, so many a spawn lands on it in the very pass of the hit; which ones depends on the time of day.
TEST(RunMainLoop, ANewAsteroidOnTheFighterInThePassOfTheFortiethHitRunsTheCrash) {
  const Ship fighter{250, 37, 5};
  int crashes = 0;
  int ends = 0;
  for (int second = 0; second < 60; ++second) {
    SCOPED_TRACE(::testing::Message() << "start at second " << second);
    Field field("key Space\nkey Space\n", 600LL * 1'000'000, kNoon + second * 1'000'000LL);
    EXPECT_NE(Fly(field, fighter, {250, 32, 5}, 1950), -1);
    EXPECT_EQ(field.pilot.Score, 2000);
    const auto calls = Trace(field.run);
    EXPECT_EQ(Passes(calls), 1);
    // The new asteroid: the first yellow circle after the spawn's reseeding.
    std::size_t i = 0;
    while (i < calls.size() && calls[i].op != "SeedRandomFromClock") ++i;
    while (i < calls.size() && !(calls[i].op == "DrawCircle" && calls[i].Number(3) == kAsteroidColour)) ++i;
    ASSERT_LT(i, calls.size());
    const double x = calls[i].Number(0), y = calls[i].Number(1), r = calls[i].Number(2);
    const bool touching = std::abs(x - fighter.X) <= 10 + r && std::abs(y - fighter.Y) <= r;
    EXPECT_EQ(CrashRan(calls), touching);
    (touching ? crashes : ends) += 1;
  }
  EXPECT_GT(crashes, 0);
  EXPECT_GT(ends, 0);
}

}  // namespace
}  // namespace zef
