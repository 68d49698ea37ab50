/*
 * Checks where an asteroid is placed, how it is drawn, when it is replaced and which way it
 * drifts. Placement is tested with draws chosen by hand; spawning and stepping run on a headless
 * console, whose trace then shows the circles and random draws. The trace keeps growing across
 * calls on one Field, so the step tests look at its end or count over all of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "flight/asteroid.h"
#include "flight_fixture.h"

namespace zef {
namespace {

using testing::CallsOf;
using testing::Field;
using testing::Trace;

// The draw whose product with n rounds down to `whole`.
float DrawFor(int whole, int n) { return (static_cast<float>(whole) + 0.5f) / static_cast<float>(n); }

// The largest float below 1, since 16777216 is 2 to the power 24; times 280 it must still round
// down to 279.
constexpr float kLargestDraw = 1.0f - 1.0f / 16777216.0f;

// The expected X is k + 20, then 40 more or less at the sides: k = 19 gives 39 + 40 = 79, and k =
// 261 gives 281 - 40 = 241. The radius is 4 plus a whole number from 0 to 8.
TEST(PlaceAsteroid, TheThreeRangesOfTheDrawnColumn) {
  const struct {
    float xDraw, radiusDraw;
    float x, y, radius;
  } cases[] = {
      // k from 0 to 19: moved right by 40, on the top row of the field.
      {0.0f, 0.0f, 60, 7, 4},
      {DrawFor(19, 280), DrawFor(3, 9), 79, 7, 7},
      // k from 20 to 260: where it was drawn, 30 rows lower.
      {DrawFor(20, 280), DrawFor(8, 9), 40, 37, 12},
      {DrawFor(200, 280), DrawFor(0, 9), 220, 37, 4},
      {DrawFor(260, 280), DrawFor(5, 9), 280, 37, 9},
      // k from 261 to 279: pulled back by 40.
      {DrawFor(261, 280), DrawFor(1, 9), 241, 37, 5},
      {kLargestDraw, kLargestDraw, 259, 37, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "draws " << c.xDraw << ", " << c.radiusDraw);
    // No case expects 999, so a member left unset fails.
    Ship asteroid{999, 999, 999};
    PlaceAsteroid(asteroid, c.xDraw, c.radiusDraw);
    EXPECT_EQ(asteroid.X, c.x);
    EXPECT_EQ(asteroid.Y, c.y);
    EXPECT_EQ(asteroid.Radius, c.radius);
  }
}

TEST(SpawnAsteroid, EveryTimeOfDayGivesAPlaceFromTheTableDrawnInYellow) {
  std::set<float> rows;
  for (int second = 0; second < 200; ++second) {
    SCOPED_TRACE(::testing::Message() << "start at second " << second);
    // The clock seeds the draw, so each start second can give another place; the 200 together must
    // reach both rows.
    Field field("", 600LL * 1'000'000, (12LL * 3600 + second) * 1'000'000);
    Ship asteroid;
    field.Fly([&](Console& console) { SpawnAsteroid(console, asteroid); });
    rows.insert(asteroid.Y);
    if (asteroid.Y == 7) {
      EXPECT_TRUE(asteroid.X >= 60 && asteroid.X <= 79) << asteroid.X;
    } else {
      EXPECT_EQ(asteroid.Y, 37);
      EXPECT_TRUE(asteroid.X >= 40 && asteroid.X <= 280) << asteroid.X;
    }
    EXPECT_TRUE(asteroid.Radius >= 4 && asteroid.Radius <= 12) << asteroid.Radius;
    const auto circles = CallsOf(Trace(field.run), "DrawCircle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].Number(0), asteroid.X);
    EXPECT_EQ(circles[0].Number(1), asteroid.Y);
    EXPECT_EQ(circles[0].Number(2), asteroid.Radius);
    EXPECT_EQ(circles[0].Number(3), kAsteroidColour);
  }
  EXPECT_EQ(rows, (std::set<float>{7, 37}));
}

TEST(StepAsteroid, ReachesTheLowerLimitOnThe149thStepFrom37AndThe179thFrom7) {
  const struct {
    float startY;
    int steps;
  } cases[] = {{37, 149}, {7, 179}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from row " << c.startY);
    Field field;
    Ship asteroid{160, c.startY, 6};
    field.Fly([&](Console& console) {
      // Stops one step short of the limit: from 37, 148 steps of one row end at 185, and the next
      // reaches 186 and spawns.
      for (int i = 1; i < c.steps; ++i) StepAsteroid(console, asteroid);
    });
    EXPECT_EQ(asteroid.Y, 185);
    EXPECT_TRUE(CallsOf(Trace(field.run), "SeedRandomFromClock").empty());

    const float lastX = asteroid.X;
    field.Fly([&](Console& console) { StepAsteroid(console, asteroid); });
    EXPECT_TRUE(asteroid.Y == 7 || asteroid.Y == 37);
    // Drawn at row 186 and erased at once, then the new one drawn.
    const auto circles = CallsOf(Trace(field.run), "DrawCircle");
    ASSERT_GE(circles.size(), 3u);
    const auto& drawn = circles[circles.size() - 3];
    const auto& erased = circles[circles.size() - 2];
    EXPECT_EQ(drawn.Number(1), 186);
    EXPECT_EQ(drawn.Number(3), kAsteroidColour);
    EXPECT_EQ(erased.args, (std::vector<std::string>{drawn.args[0], "186", "6", "0"}));
    EXPECT_TRUE(std::abs(drawn.Number(0) - lastX) == 1);
    EXPECT_EQ(circles.back().Number(3), kAsteroidColour);
    // One reseeding in the whole trace shows that only the last step replaced the asteroid.
    EXPECT_EQ(CallsOf(Trace(field.run), "SeedRandomFromClock").size(), 1u);
  }
}

TEST(StepAsteroid, DriftsLeftForDrawsUpTo50HundredthsAndRightAbove) {
  Field field;
  Ship asteroid{160, 37, 5};
  field.Fly([&](Console& console) {
    for (int i = 0; i < 3000; ++i) {
      // Kept above the lower limit, so that no spawn reseeds the numbers.
      if (asteroid.Y == 180) asteroid.Y = 37;
      StepAsteroid(console, asteroid);
    }
  });
  const auto calls = Trace(field.run);
  int left = 0;
  int right = 0;
  std::set<int> seen;
  // Leaves out the first and last calls because both neighbours of a draw are read: the one before
  // has the old column as its first argument, the one after has the new column.
  for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
    if (calls[i].op != "Random") continue;
    // A draw of 0.505 becomes 50 and must go left; 0.515 becomes 51 and must go right.
    const int d = static_cast<int>(std::floor(std::stof(calls[i].ret) * 100.0f));
    const double drift = calls[i + 1].Number(0) - calls[i - 1].Number(0);
    EXPECT_EQ(drift, d <= 50 ? -1 : 1) << "d = " << d;
    (drift < 0 ? left : right) += 1;
    seen.insert(d);
  }
  EXPECT_EQ(left + right, 3000);
  // Both sides of the threshold were drawn.
  EXPECT_TRUE(seen.count(50) == 1 && seen.count(51) == 1);
}

}  // namespace
}  // namespace zef
