#include <gtest/gtest.h>

#include <string>

#include "flight/fighter.h"
#include "flight/status_line.h"
#include "flight_fixture.h"
#include "support/canvas.h"

namespace zef {
namespace {

using testing::Field;
using MoveFn = void (*)(Console&, Ship&, const std::string&, float);

// The field as a move should leave it: the status line, then the fighter alone at `at`.
Screen Expected(const Ship& at, const std::string& name, float score) {
  Field field;
  field.Fly([&](Console& console) {
    ShowStatusLine(console, name, score);
    DrawFighter(console, at, kFighterColour);
  });
  return field.screen();
}

TEST(DrawFighter, HullStrutsAndWingsInOneColour) {
  Field field;
  field.Fly([](Console& console) { DrawFighter(console, Ship{160, 100, 5}, kFighterColour); });
  // The rows through the wings' tops, the struts and below the hull, from x = 148 to 172.
  const std::vector<std::string> rows = testing::ToArt(field.screen());
  auto span = [&](int y) { return rows[static_cast<std::size_t>(y)].substr(148, 25); };
  EXPECT_EQ(span(89), ".........................");
  EXPECT_EQ(span(90), "..#...................#..");
  EXPECT_EQ(span(100), "..######.........######..");
  EXPECT_EQ(span(106), "..#...................#..");
  EXPECT_EQ(span(110), "..#...................#..");
  EXPECT_EQ(span(111), ".........................");
}

TEST(Moves, EachStepsItsOwnDistanceAndRedrawsTheFighterThere) {
  const struct {
    const char* name;
    MoveFn move;
    float dx, dy;
  } cases[] = {
      {"MoveUp", MoveUp, 0, -10},
      {"MoveDown", MoveDown, 0, 7},
      {"MoveLeft", MoveLeft, -8, 0},
      {"MoveRight", MoveRight, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Field field;
    Ship fighter{160, 100, 5};
    field.Fly([&](Console& console) {
      DrawFighter(console, fighter, kFighterColour);
      c.move(console, fighter, "Ace", 350);
    });
    EXPECT_EQ(fighter.X, 160 + c.dx);
    EXPECT_EQ(fighter.Y, 100 + c.dy);
    EXPECT_EQ(fighter.Radius, 5);
    EXPECT_EQ(field.screen().pixels, Expected(fighter, "Ace", 350).pixels);
  }
}

TEST(Moves, UpThenDownLeavesTheFighterThreePixelsHigherAndLeftThenRightWhereItWas) {
  Field field;
  Ship fighter{160, 100, 5};
  field.Fly([&](Console& console) {
    MoveUp(console, fighter, "", 0);
    MoveDown(console, fighter, "", 0);
  });
  EXPECT_EQ(fighter.X, 160);
  EXPECT_EQ(fighter.Y, 97);
  field.Fly([&](Console& console) {
    MoveLeft(console, fighter, "", 0);
    MoveRight(console, fighter, "", 0);
  });
  EXPECT_EQ(fighter.X, 160);
  EXPECT_EQ(fighter.Y, 97);
}

TEST(Moves, TheEraseBlanksWhatLayUnderTheOutline) {
  Field field;
  Ship fighter{160, 100, 5};
  field.Fly([&](Console& console) {
    DrawFighter(console, fighter, kFighterColour);
    // A yellow line across both wings, below the hull.
    console.DrawLine(140, 105, 175, 105, 14);
    MoveLeft(console, fighter, "", 0);
  });
  const std::string row = testing::ToArt(field.screen())[105].substr(140, 36);
  // New wings at 142 and 162; where the old ones stood, at 150 and 170, the line is gone.
  EXPECT_EQ(row, "YY#YYYYYYY.YYYYYYYYYYY#YYYYYYY.YYYYY");
}

TEST(Moves, TheFighterIsDrawnOverTheStatusLineJustWritten) {
  Field field;
  Ship fighter{100, 17, 5};
  field.Fly([&](Console& console) { MoveUp(console, fighter, "Maverick", 0); });
  EXPECT_EQ(fighter.Y, 7);
  // The left wing runs up column 90 through the "S" of "Score:".
  for (int y = 0; y < 8; ++y) EXPECT_EQ(field.screen().PixelAt(90, y), kFighterColour) << "row " << y;
}

}  // namespace
}  // namespace zef
