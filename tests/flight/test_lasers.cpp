/*
 * Checks a laser shot from its first tone to the wiped asteroid: bolt flight, hit test, score and
 * status line. A Shot draws both ships, fires once and keeps the trace, from which frames and hits
 * are worked out. Score and screen are read from its Field, which stays usable for a second shot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/asteroid.h"
#include "flight/fighter.h"
#include "flight/lasers.h"
#include "flight_fixture.h"
#include "support/canvas.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::CallsOf;
using testing::Field;
using testing::Trace;
using testing::TracedCall;
using testing::TextAt;

constexpr int kBoltColour = 2;

// A shot from `fighter` at `asteroid`, both drawn first as the flight has them.
struct Shot {
  // The parameters hide the members of the same name, so the lambda needs this-> to draw from the
  // members, the ones that Fire passes on.
  Shot(Ship fighter, Ship asteroid, float score = 0) : fighter(fighter), asteroid(asteroid) {
    field.pilot.Score = score;
    field.pilot.PilotName = "Ace";
    field.Fly([&](Console& console) {
      DrawFighter(console, this->fighter, kFighterColour);
      console.DrawCircle(this->asteroid.X, this->asteroid.Y, this->asteroid.Radius, kAsteroidColour);
    });
    field.Fly([&](Console& console) { Fire(console); });
    // A copy taken after the first shot; firing again through Fire does not update it, nor what
    // Frames and Hit report.
    calls = Trace(field.run);
  }
  void Fire(Console& console) { FireLasers(console, fighter, field.pilot.Score, asteroid, field.pilot.PilotName); }
  // Frames: each draws two bolt lines in colour 2.
  int Frames() const {
    int lines = 0;
    for (const TracedCall& line : CallsOf(calls, "DrawLine")) lines += line.Number(4) == kBoltColour ? 1 : 0;
    return lines / 2;
  }
  // A hit spawns a new asteroid, which reseeds the random numbers; a miss leaves no such call in
  // the trace.
  bool Hit() const { return !CallsOf(calls, "SeedRandomFromClock").empty(); }

  Field field;
  Ship fighter;
  Ship asteroid;
  std::vector<TracedCall> calls;
};

constexpr Ship kAsideAsteroid{40, 100, 4};

// The counts fit bolt heads that start 5 rows above the fighter's centre and climb 2 rows a frame
// to row 1 or 0: from 160 they go 155, 153 and so on to 1, which is 78 frames.
TEST(FireLasers, AMissFliesTheBoltsOffTheTopAndLeavesNothingOfThem) {
  const struct {
    float y;
    int frames;
  } cases[] = {{160, 78}, {183, 90}, {22, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fighter on row " << c.y);
    Shot shot({160, c.y, 5}, kAsideAsteroid, 100);
    EXPECT_EQ(shot.Frames(), c.frames);
    EXPECT_FALSE(shot.Hit());
    EXPECT_EQ(shot.field.pilot.Score, 100);
    EXPECT_EQ(testing::CountPixels(shot.field.screen(), kBoltColour), 0);
    EXPECT_EQ(CallsOf(shot.calls, "PrintNumber").size(), static_cast<std::size_t>(c.frames));
  }
}

TEST(FireLasers, FallingToneIsQueuedBeforeTheFirstFrame) {
  Shot shot({160, 160, 5}, kAsideAsteroid);
  std::vector<std::string> tones;
  for (const TracedCall& call : shot.calls) {
    // Tones after the first bolt line are not collected, so a tone queued late would be missing
    // from the list.
    if (call.op == "DrawLine" && call.Number(4) == kBoltColour) break;
    if (call.op == "PlayTone") tones.push_back(call.args[0] + "/" + call.args[1]);
  }
  EXPECT_EQ(tones, (std::vector<std::string>{"800/0.5", "780/0.5", "760/0.5", "740/0.5", "720/0.5", "700/0.5"}));
}

// The asteroid's centre row must equal a head row, and its width must reach the fighter's centre
// column, not a bolt's. With the fighter at 100, an asteroid at 106 with radius 5 starts at column
// 101: the right bolt at 102 crosses it, yet it is a miss.
TEST(FireLasers, HitsOnlyOnTheHeadsRowsAndWithinReachOfTheCentreColumn) {
  const struct {
    const char* what;
    Ship fighter;
    Ship asteroid;
    bool hit;
  } cases[] = {
      {"row 37 straight above", {160, 160, 5}, {160, 37, 5}, true},
      {"row 38 straight above", {160, 160, 5}, {160, 38, 5}, false},
      {"below the first head row", {160, 160, 5}, {160, 156, 5}, false},
      {"on the first head row", {160, 160, 5}, {160, 155, 5}, true},
      {"the right bolt passes, the centre column does not reach", {100, 160, 5}, {106, 37, 5}, false},
      {"left edge on the centre column", {100, 160, 5}, {105, 37, 5}, true},
      {"right edge on the centre column", {100, 160, 5}, {95, 37, 5}, true},
      {"right edge one short", {100, 160, 5}, {94, 37, 5}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shot shot(c.fighter, c.asteroid, 300);
    EXPECT_EQ(shot.Hit(), c.hit);
    EXPECT_EQ(shot.field.pilot.Score, c.hit ? 350 : 300);
  }
}

// The first heads are on row 155, where this asteroid is. The bolts are drawn before the hit ends
// the flight, so one frame counts although no score was printed.
TEST(FireLasers, AHitInTheFirstFrameWritesNoStatusLine) {
  Shot shot({160, 160, 5}, {160, 155, 5});
  EXPECT_TRUE(shot.Hit());
  EXPECT_EQ(shot.Frames(), 1);
  EXPECT_TRUE(CallsOf(shot.calls, "PrintNumber").empty());
}

// Frames before the hit print 450; the hit raises the score to 500 but prints nothing, so the
// screen lags until another shot.
TEST(FireLasers, TheStatusLineShowsTheScoreFromBeforeTheLastHit) {
  Shot shot({160, 160, 5}, {160, 37, 5}, 450);
  EXPECT_EQ(shot.field.pilot.Score, 500);
  EXPECT_EQ(TextAt(shot.field.screen(), 1, 1, 16), "Ace   Score: 450");
  // The next shot that misses writes it anew.
  shot.asteroid = kAsideAsteroid;
  shot.field.Fly([&](Console& console) { shot.Fire(console); });
  EXPECT_EQ(shot.field.pilot.Score, 500);
  EXPECT_EQ(TextAt(shot.field.screen(), 1, 1, 16), "Ace   Score: 500");
}

// The three rings have radii 4, 5 and 6, and the wipe runs from 1 to 9 for both asteroid sizes.
// Column 163 differs from the left bolt's 158 and the fighter's 160, so the expected calls show
// which centre each step uses.
TEST(FireLasers, TheExplosionLeavesRadius7SoTheWipeReaches9WhateverTheAsteroidsSize) {
  for (const float radius : {4.0f, 12.0f}) {
    SCOPED_TRACE(::testing::Message() << "radius " << radius);
    Shot shot({160, 160, 5}, {163, 37, radius});
    ASSERT_TRUE(shot.Hit());
    // From the first ring of the explosion to the spawn's reseeding.
    std::vector<std::string> after;
    bool exploding = false;
    for (const TracedCall& call : shot.calls) {
      if (call.op == "SeedRandomFromClock") break;
      // Once the first ring in colour 38 is seen, the flag stays set, so the later calls in other
      // colours are collected too.
      exploding = exploding || (call.op == "DrawCircle" && call.Number(3) == 38);
      if (!exploding) continue;
      std::string args;
      for (const std::string& arg : call.args) args += (args.empty() ? "" : ",") + arg;
      after.push_back(call.op + " " + args);
    }
    std::vector<std::string> expected = {
        // Rings at the left bolt's head.
        "DrawCircle 158,37,4,38", "DrawCircle 158,37,5,39", "DrawCircle 158,37,6,40",
        "DrawLine 158,37,158,36,0", "DrawLine 162,37,162,36,0"};
    for (int r = 1; r <= 9; ++r) {
      expected.push_back("DrawCircle 163,37," + std::to_string(r) + ",0");
      expected.push_back("FloodFill 163,37,0,27");
    }
    EXPECT_EQ(after, expected);
  }
}

}  // namespace
}  // namespace zef
