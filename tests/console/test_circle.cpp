/*
 * Checks the circle outline pixel by pixel on screens held in memory. Each test makes a blank
 * screen, draws through a surface on it, and then reads the screen back as an extent, a count of
 * pixels or lines of art. The cases go from a single pixel to a radius far beyond the screen, with
 * both aspects, and include circles that are partly off the edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/drawing.h"
#include "support/canvas.h"

namespace zef {
namespace {

using testing::BlankCanvas;
using testing::BlankScreen;
using testing::CountPixels;
using testing::SurfaceOf;
using testing::ToArt;

constexpr std::uint8_t kYellow = 14;
constexpr int kTall = 213;    // the 320 x 200 mode
constexpr int kSquare = 256;  // the 640 x 480 mode

struct Extent {
  int left = 0, right = 0, up = 0, down = 0;
  bool operator==(const Extent&) const = default;
};

// How far the drawn pixels reach from the centre in each direction.
Extent ExtentAround(const Screen& screen, Point centre) {
  Extent e;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.PixelAt(x, y) == 0) continue;
      // On the far side of the centre the difference is negative, and max with the starting 0
      // drops it. No reach is ever below 0, and a blank screen gives four zeros.
      e.left = std::max(e.left, centre.x - x);
      e.right = std::max(e.right, x - centre.x);
      e.up = std::max(e.up, centre.y - y);
      e.down = std::max(e.down, y - centre.y);
    }
  }
  return e;
}

TEST(PlotCircle, ReachesTheRadiusAcrossAndTheScaledRadiusUpAndDown) {
  // The reach up and down fits the radius times the aspect over 256, rounded to the nearest: 12 *
  // 213 / 256 = 9.98 gives 10, and 5 * 213 / 256 = 4.16 gives 4. An aspect of 256 leaves the
  // radius as it is.
  const struct {
    int radius, aspect, across, upDown;
  } cases[] = {
      {0, kTall, 0, 0},  {5, kTall, 5, 4},  {12, kTall, 12, 10},
      {0, kSquare, 0, 0}, {5, kSquare, 5, 5}, {12, kSquare, 12, 12},
  };
  const Point centre{160, 100};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << ", aspect " << c.aspect);
    Screen screen = BlankScreen(ScreenMode::Graphics320x200);
    Surface surface = SurfaceOf(screen);
    PlotCircle(surface, centre, c.radius, c.aspect, kYellow);
    EXPECT_EQ(ExtentAround(screen, centre), (Extent{c.across, c.across, c.upDown, c.upDown}));
    // The extent alone does not say where the outermost pixels lie, so the four ends of the axes
    // are checked too. At radius 0 all four are the centre, which tells a drawn point from a blank
    // screen.
    EXPECT_EQ(screen.PixelAt(centre.x - c.across, centre.y), kYellow);
    EXPECT_EQ(screen.PixelAt(centre.x + c.across, centre.y), kYellow);
    EXPECT_EQ(screen.PixelAt(centre.x, centre.y - c.upDown), kYellow);
    EXPECT_EQ(screen.PixelAt(centre.x, centre.y + c.upDown), kYellow);
  }
}

TEST(PlotCircle, RadiusZeroAtTheCornerSetsOnlyThatPixel) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  PlotCircle(surface, {0, 0}, 0, kTall, kYellow);
  EXPECT_EQ(CountPixels(screen, kYellow), 1);
  EXPECT_EQ(screen.PixelAt(0, 0), kYellow);
}

TEST(PlotCircle, SmallOutlines) {
  const struct {
    int radius, aspect;
    std::vector<std::string> art;
  } cases[] = {
      {5, kTall,
       {"...YYYYY...",
        "..Y.....Y..",
        "YY.......YY",
        "Y.........Y",
        "Y.........Y",
        "Y.........Y",
        "YY.......YY",
        "..Y.....Y..",
        "...YYYYY..."}},
      {6, kSquare,
       {"....YYYYY....",
        "...Y.....Y...",
        "..Y.......Y..",
        ".Y.........Y.",
        "Y...........Y",
        "Y...........Y",
        "Y...........Y",
        "Y...........Y",
        "Y...........Y",
        ".Y.........Y.",
        "..Y.......Y..",
        "...Y.....Y...",
        "....YYYYY...."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << ", aspect " << c.aspect);
    // The canvas is just as large as the art, whose sides are odd, so halving them gives the
    // middle pixel: 11 by 9 has its centre at (5, 4), and the outline touches all four edges.
    const int width = static_cast<int>(c.art.front().size());
    const int height = static_cast<int>(c.art.size());
    Screen screen = BlankCanvas(width, height);
    Surface surface = SurfaceOf(screen);
    PlotCircle(surface, {width / 2, height / 2}, c.radius, c.aspect, kYellow);
    EXPECT_EQ(ToArt(screen), c.art);
  }
}

TEST(PlotCircle, RedrawingInColourZeroErasesAPartlyHiddenCircle) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  // Reaches left to 5 - 30 = -25 and down to about 190 + 25 = 215, so it is cut off at two edges.
  // Redrawing it in 0 must hit exactly the pixels that were set, or some yellow would be left.
  PlotCircle(surface, {5, 190}, 30, kTall, kYellow);
  ASSERT_GT(CountPixels(screen, kYellow), 0);
  PlotCircle(surface, {5, 190}, 30, kTall, 0);
  EXPECT_EQ(CountPixels(screen, 0), 320 * 200);
}

TEST(PlotCircle, DrawingAgainSetsTheSamePixels) {
  Screen once = BlankScreen(ScreenMode::Graphics640x480);
  Surface first = SurfaceOf(once);
  PlotCircle(first, {600, 20}, 57, kSquare, kYellow);
  // Copied after the first drawing, so the second goes over pixels already set. Drawing that
  // inverted pixels would wipe the circle out instead of leaving it alone.
  Screen twice = once;
  Surface second = SurfaceOf(twice);
  PlotCircle(second, {600, 20}, 57, kSquare, kYellow);
  EXPECT_EQ(twice.pixels, once.pixels);
}

TEST(PlotCircle, HugeCircleDrawsOnlyItsVisibleArc) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  // The centre is as far to the right as the radius is long, so the leftmost point falls on x = 0.
  // Over 100 rows up or down, an arc this flat bends by less than half a pixel, so every other
  // column must stay blank.
  PlotCircle(surface, {32767, 100}, 32767, kTall, kYellow);
  EXPECT_EQ(screen.PixelAt(0, 100), kYellow);
  for (int y = 0; y < 200; ++y) {
    for (int x = 1; x < 320; ++x) ASSERT_EQ(screen.PixelAt(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace zef
