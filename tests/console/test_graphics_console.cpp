// The graphics side of the console as the game calls it: the palette, LastPoint, rounding, text over
// drawing, what a clear resets, and the drawing faults.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::HeadlessRun;

TEST(Palette, TheDefaultVgaColoursTheGameUses) {
  struct Case {
    int index;
    Rgb6 rgb;
  };
  const Case cases[] = {{0, {0, 0, 0}},    {1, {0, 0, 42}},   {2, {0, 42, 0}},    {3, {0, 42, 42}},
                        {4, {42, 0, 0}},   {7, {42, 42, 42}}, {9, {21, 21, 63}},  {12, {63, 21, 21}},
                        {14, {63, 63, 21}}, {15, {63, 63, 63}}, {17, {5, 5, 5}},  {27, {40, 40, 40}},
                        {31, {63, 63, 63}}, {32, {0, 0, 63}},  {38, {63, 0, 31}}, {39, {63, 0, 16}},
                        {40, {63, 0, 0}},  {41, {63, 16, 0}},  {55, {0, 16, 63}}, {104, {0, 0, 28}},
                        {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}}, {255, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(DefaultPalette()[static_cast<std::size_t>(c.index)], c.rgb) << c.index;
  // Levels run from 0 to 63 and are stretched to 0 to 255: 42 * 255 / 63 is exactly 170.
  EXPECT_EQ(Level8(42), 170);
  EXPECT_EQ(Level8(63), 255);
}

class Graphics : public ::testing::Test {
 protected:
  // Every test of this fixture starts in a fresh run at 320 x 200, with the last point at the
  // centre, (160, 100).
  void SetUp() override { c().SetScreenMode(ScreenMode::Graphics320x200); }
  Console& c() { return run.console(); }
  Point LastPoint() { return run.console().DisplayState().Graphics().lastPoint; }
  HeadlessRun run{""};
};

// A line leaves its end point, a circle its centre and a fill its seed, even where these lie off
// the screen. The drawing string starts from the seed at (999, 2): up 10 gives y = -8, then left 2
// gives x = 997, with no clipping to the screen.
TEST_F(Graphics, EveryOperationLeavesLastPointWhereItSays) {
  EXPECT_EQ(LastPoint(), (Point{160, 100}));
  c().DrawLine(10, 20, 30.5f, 41.5f, 3);
  EXPECT_EQ(LastPoint(), (Point{30, 42}));  // halves go to the even neighbour
  c().DrawCircle(-5, 300, 4, 3);
  EXPECT_EQ(LastPoint(), (Point{-5, 300}));
  c().FloodFill(999, 2, 1, 2);
  EXPECT_EQ(LastPoint(), (Point{999, 2}));
  c().DrawTurtle("bu10l2");
  EXPECT_EQ(LastPoint(), (Point{997, -8}));
}

// Coordinates are clamped to the signed 16-bit range rather than wrapped round, each end on its
// own side.
TEST_F(Graphics, PositionsBeyondSixteenBitsAreHeldAtTheLimit) {
  c().DrawLine(0, 0, 1e9f, -1e9f, 3);
  EXPECT_EQ(LastPoint(), (Point{32767, -32768}));
}

// The radius is measured along x, so the pixel at centre plus radius shows the rounding. 9.5 goes
// up to 10 and 6.5 down to 6; the dark pixel at 207 rules out a radius of 7.
TEST_F(Graphics, ARadiusIsRoundedHalfToEven) {
  c().DrawCircle(100, 100, 9.5f, 14);  // 10
  EXPECT_EQ(run.screen().PixelAt(110, 100), 14);
  c().DrawCircle(200, 100, 6.5f, 14);  // 6
  EXPECT_EQ(run.screen().PixelAt(206, 100), 14);
  EXPECT_EQ(run.screen().PixelAt(207, 100), 0);
}

TEST_F(Graphics, TextOverACircleBlanksTheRestOfEachTouchedCell) {
  // Spans x from 10 to 30 at its widest, so its left part crosses the text cell and its right edge
  // stays clear of it.
  c().DrawCircle(20, 12, 10, 14);
  c().SetColor(2);
  c().LocateCursor(2, 2);  // the cell from (8, 8) to (15, 15)
  c().PrintText("A");
  const Screen& s = run.screen();
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 16; ++x) EXPECT_TRUE(s.PixelAt(x, y) == 0 || s.PixelAt(x, y) == 2) << x << "," << y;
  }
  EXPECT_EQ(testing::TextAt(s, 2, 2, 1), "A");
  EXPECT_EQ(s.PixelAt(30, 12), 14);  // outside the cell the circle stays
}

TEST_F(Graphics, ClearingResetsThePenAndTheScaleButKeepsTheColours) {
  c().SetColor(9);
  // The scale counts quarters of a pixel: at 8 each unit is two pixels, so br4 moves 8 pixels,
  // from 160 to 168.
  c().DrawTurtle("s8br4");
  EXPECT_EQ(LastPoint(), (Point{168, 100}));
  c().ClearScreen();
  EXPECT_EQ(LastPoint(), (Point{160, 100}));
  c().DrawTurtle("r4");  // no scale: four pixels in the colour SetColor gave
  EXPECT_EQ(LastPoint(), (Point{164, 100}));
  EXPECT_EQ(run.screen().PixelAt(164, 100), 9);
  c().LocateCursor(1, 1);
  c().PrintText("x");
  EXPECT_EQ(testing::ColourAt(run.screen(), 1, 1), 9);
}

// The first three cases stay in the text mode a run starts in. The others set a graphics mode
// first, so that the bad argument is what faults and not the mode.
TEST(GraphicsFaults, EachEndsTheProgramWithIllegalFunctionCall) {
  struct Case {
    const char* what;
    std::function<void(Console&)> call;
  };
  const Case cases[] = {
      {"a circle in the text mode", [](Console& c) { c.DrawCircle(1, 1, 1, 1); }},
      {"a fill in the text mode", [](Console& c) { c.FloodFill(1, 1, 1, 2); }},
      {"a drawing string in the text mode", [](Console& c) { c.DrawTurtle("r1"); }},
      {"a negative radius",
       [](Console& c) {
         c.SetScreenMode(ScreenMode::Graphics320x200);
         c.DrawCircle(1, 1, -1, 1);
       }},
      {"colour 256",
       [](Console& c) {
         c.SetScreenMode(ScreenMode::Graphics320x200);
         c.DrawLine(1, 1, 2, 2, 256);
       }},
      {"colour 16 at 640 x 480",
       [](Console& c) {
         c.SetScreenMode(ScreenMode::Graphics640x480);
         c.FloodFill(1, 1, 16, 2);
       }},
      {"scale 0",
       [](Console& c) {
         c.SetScreenMode(ScreenMode::Graphics320x200);
         c.DrawTurtle("s0r1");
       }},
  };
  for (const Case& k : cases) {
    // A new run for each case, so neither the mode nor an ended program carries over to the next.
    HeadlessRun run("wait 0.5\nkey a\n");
    EXPECT_EQ(run.Run(k.call), 1) << k.what;
    // A result of 0 means the message begins with this text, whatever follows it.
    EXPECT_EQ(run.endMessage().find("Illegal function call"), 0U) << k.what;
  }
}

}  // namespace
}  // namespace zef
