/*
 * Drives RunTurtle with short drawing strings and checks both halves of its result: the pen state
 * left in the display (point, scale and colour) and the pixels drawn. The tests start from a
 * freshly switched display, whose pen stands at (160, 100) in the 320 x 200 mode and draws in
 * colour 15 until told otherwise. Expected pictures come from PlotLine on a separate blank screen,
 * so comparing whole pictures also catches stray pixels.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "console/display.h"
#include "console/drawing.h"
#include "console/fault.h"
#include "support/canvas.h"

namespace zef {
namespace {

using testing::CountPixels;

constexpr std::uint8_t kYellow = 14;

Display GraphicsDisplay(ScreenMode mode = ScreenMode::Graphics320x200) {
  Display display;
  display.SwitchMode(mode);
  return display;
}

// Runs a drawing string on the display's pixels and pen, as DrawTurtle does.
std::int64_t Turtle(Display& display, std::string_view commands) {
  // The limit depends on the mode: c256 is refused at 320 x 200 and c16 already at 640 x 480.
  const int highest = display.Geometry().maxColour;
  return display.Draw([&](Surface& surface) { return RunTurtle(surface, display.Graphics(), highest, commands); });
}

// The pixels of a line drawn on a blank screen of the display's mode.
Screen LineOnBlank(const Display& display, Point from, Point to, std::uint8_t colour) {
  // Taking the display's mode gives both pixel arrays the same size; the display itself is left as
  // it was.
  Screen screen = testing::BlankScreen(display.Mode());
  Surface surface = testing::SurfaceOf(screen);
  PlotLine(surface, from, to, colour);
  return screen;
}

// At scale 8 a unit is two pixels: br30 moves 30 x 8 / 4 = 60 to x = 220 without drawing, and d10
// draws 20 down to y = 120.
TEST(RunTurtle, BlindMoveThenScaledLine) {
  Display display = GraphicsDisplay();
  Turtle(display, "s 8c14br30d10");
  EXPECT_EQ(display.Graphics().lastPoint, (Point{220, 120}));
  EXPECT_EQ(display.Graphics().turtleScale, 8);
  EXPECT_EQ(display.Graphics().turtleColour, kYellow);
  EXPECT_EQ(display.Picture().pixels, LineOnBlank(display, {220, 100}, {220, 120}, kYellow).pixels);
}

TEST(RunTurtle, LineRunningOffTheScreenDrawsItsVisiblePart) {
  Display display = GraphicsDisplay();
  display.Graphics().turtleScale = 20;
  Turtle(display, "c14bl30");
  EXPECT_EQ(display.Graphics().lastPoint, (Point{10, 100}));
  EXPECT_EQ(CountPixels(display.Picture(), 0), 320 * 200);
  // 20 x 20 / 4 = 100 pixels left of x = 10 is x = -90. The pen keeps that point off the screen,
  // while only x = 10 down to 0, 11 pixels, are drawn.
  Turtle(display, "l20");
  EXPECT_EQ(display.Graphics().lastPoint, (Point{-90, 100}));
  EXPECT_EQ(CountPixels(display.Picture(), kYellow), 11);
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(display.Picture().PixelAt(x, 100), kYellow) << x;
}

TEST(RunTurtle, DistanceIsNumberTimesScaleOverFourWithTheFractionDropped) {
  // With no scale set, a unit is one pixel, as at scale 4. At scale 1, 10 / 4 = 2.5 moves 2; at
  // 255, 63.75 moves 63. A move of zero pixels must still match PlotLine from the point to itself.
  const struct {
    std::optional<int> scale;
    std::string_view commands;
    Point to;
  } cases[] = {
      {1, "l10", {158, 100}},  {1, "r3", {160, 100}},   {4, "u7", {160, 93}},   {255, "d1", {160, 163}},
      {std::nullopt, "r5", {165, 100}}, {std::nullopt, "u", {160, 99}}, {3, "l", {160, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commands);
    Display display = GraphicsDisplay();
    display.Graphics().turtleScale = c.scale;
    Turtle(display, c.commands);
    EXPECT_EQ(display.Graphics().lastPoint, c.to);
    EXPECT_EQ(display.Picture().pixels, LineOnBlank(display, {160, 100}, c.to, 15).pixels);
  }
}

TEST(RunTurtle, LettersInEitherCaseWithBlanksAndTabs) {
  Display plain = GraphicsDisplay();
  Turtle(plain, "c14r3d2bl4u1");
  Display spaced = GraphicsDisplay();
  Turtle(spaced, " C 14\t R\t3  d 2 B L 4 U\t 1 ");
  EXPECT_EQ(spaced.Graphics().lastPoint, plain.Graphics().lastPoint);
  EXPECT_EQ(spaced.Picture().pixels, plain.Picture().pixels);
  // r3 covers 4 pixels, d2 adds 2 below the shared corner, and u1 after the blind move covers 2
  // more, which makes 8.
  EXPECT_EQ(CountPixels(plain.Picture(), kYellow), 8);
}

TEST(RunTurtle, MissingNumbersMeanOne) {
  Display display = GraphicsDisplay();
  Turtle(display, "c s r");
  EXPECT_EQ(display.Graphics().turtleColour, 1);
  EXPECT_EQ(display.Graphics().turtleScale, 1);
  EXPECT_EQ(display.Graphics().lastPoint, (Point{160, 100}));  // 1 x 1 / 4 is less than a pixel
}

TEST(RunTurtle, BlindPrefixCoversOnlyTheNextMove) {
  Display display = GraphicsDisplay();
  Turtle(display, "c14 br5 r5");
  EXPECT_EQ(display.Picture().pixels, LineOnBlank(display, {165, 100}, {170, 100}, kYellow).pixels);
}

TEST(RunTurtle, PositionsStopAtTheLimitsOfAWord) {
  Display display = GraphicsDisplay();
  Turtle(display, "br70000 bu2147483647");
  EXPECT_EQ(display.Graphics().lastPoint, (Point{32767, -32768}));
  // 2147483647 x 255 does not fit in 32 bits, so the distance needs a wider type before it is cut
  // to the limit.
  display.Graphics().turtleScale = 255;
  Turtle(display, "bl2147483647");
  EXPECT_EQ(display.Graphics().lastPoint, (Point{-32768, -32768}));
}

TEST(RunTurtle, FaultsOnBadCommandsScalesAndColours) {
  // Scales run from 1 to 255, and numbers take no sign and end at 2147483647. The 20-digit colour
  // would not fit in 64 bits either, so overflow has to be noticed while the digits are read.
  const struct {
    ScreenMode mode;
    std::string_view commands;
  } cases[] = {
      {ScreenMode::Graphics320x200, "x"},        {ScreenMode::Graphics320x200, "r5;"},
      {ScreenMode::Graphics320x200, "s0"},       {ScreenMode::Graphics320x200, "s256"},
      {ScreenMode::Graphics320x200, "c256"},     {ScreenMode::Graphics640x480, "c16"},
      {ScreenMode::Graphics320x200, "u-5"},      {ScreenMode::Graphics320x200, "r2147483648"},
      {ScreenMode::Graphics320x200, "c99999999999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commands);
    Display display = GraphicsDisplay(c.mode);
    EXPECT_THROW(Turtle(display, c.commands), IllegalFunctionCall);
  }
}

TEST(RunTurtle, HighestColourAndScaleAreAllowed) {
  Display wide = GraphicsDisplay(ScreenMode::Graphics640x480);
  EXPECT_NO_THROW(Turtle(wide, "c15 s255"));
  Display tall = GraphicsDisplay();
  EXPECT_NO_THROW(Turtle(tall, "c255 s1 c0"));
}

// The moves before a fault stay drawn, as on the PC.
TEST(RunTurtle, MovesBeforeAFaultAreKept) {
  Display display = GraphicsDisplay();
  EXPECT_THROW(Turtle(display, "c14r5q"), IllegalFunctionCall);
  EXPECT_EQ(display.Graphics().lastPoint, (Point{165, 100}));
  EXPECT_EQ(display.Picture().pixels, LineOnBlank(display, {160, 100}, {165, 100}, kYellow).pixels);
}

}  // namespace
}  // namespace zef
