/*
 * Checks the line drawing on blank screens: which pixels a line sets, how it is clipped and what
 * cost it reports. Each test wraps a screen's pixels in a surface, plots through the surface and
 * then reads the screen itself, by pixel, by colour count or as rows of letters. The surface
 * writes into the screen's own pixels, so the screen has to outlive it. Full-size screens serve
 * for clipping and cost, small canvases for the exact shape of a slope.
 */
#include <gtest/gtest.h>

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

TEST(PlotLine, HorizontalLineIncludesBothEnds) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  PlotLine(surface, {150, 160}, {155, 160}, kYellow);
  EXPECT_EQ(CountPixels(screen, kYellow), 6);
  for (int x = 150; x <= 155; ++x) EXPECT_EQ(screen.PixelAt(x, 160), kYellow) << x;
}

TEST(PlotLine, EqualEndsSetOnePixel) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  PlotLine(surface, {7, 9}, {7, 9}, kYellow);
  EXPECT_EQ(CountPixels(screen, kYellow), 1);
  EXPECT_EQ(screen.PixelAt(7, 9), kYellow);
}

TEST(PlotLine, LineOffTheScreenSetsNothing) {
  // The line from (-50, 10) to (10, -50) keeps to x + y = -40, so it misses the screen although
  // its bounding box covers the top left corner. Others run one pixel outside an edge or reach the
  // ends of the 16-bit range.
  const struct {
    Point from, to;
  } cases[] = {
      {{-5, 10}, {-1, 10}},     {{0, -1}, {319, -1}},   {{320, 0}, {320, 199}},
      {{-10, -10}, {-1, -1}},   {{-50, 10}, {10, -50}}, {{100, 200}, {200, 32767}},
      {{-32768, -1}, {32767, -1}}, {{400, 400}, {400, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << " - " << c.to.x << "," << c.to.y);
    Screen screen = BlankScreen(ScreenMode::Graphics320x200);
    Surface surface = SurfaceOf(screen);
    PlotLine(surface, c.from, c.to, kYellow);
    // Counting the background rather than the yellow pixels catches a stray write of whatever
    // colour.
    EXPECT_EQ(CountPixels(screen, 0), 320 * 200);
  }
}

TEST(PlotLine, SlopedLinesStepOnePixelAlongTheLongerAxis) {
  // The shorter axis is rounded to the nearest pixel: from (0, 0) to (6, 2), y is x / 3, so it
  // becomes 1 at x = 2 (0.67) and 2 at x = 5 (1.67). The last case starts off the canvas and must
  // still pass through the same pixels as the whole line.
  const struct {
    Point from, to;
    std::vector<std::string> art;
  } cases[] = {
      {{0, 0}, {6, 2}, {"YY.....", "..YYY..", ".....YY", "......."}},
      {{0, 0}, {2, 5}, {"Y......", "Y......", ".Y.....", ".Y.....", "..Y....", "..Y...."}},
      {{6, 0}, {0, 6}, {"......Y", ".....Y.", "....Y..", "...Y...", "..Y....", ".Y.....", "Y......"}},
      {{-2, -2}, {3, 3}, {"Y......", ".Y.....", "..Y....", "...Y...", "......."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << " - " << c.to.x << "," << c.to.y);
    Screen screen = BlankCanvas(7, static_cast<int>(c.art.size()));
    Surface surface = SurfaceOf(screen);
    PlotLine(surface, c.from, c.to, kYellow);
    EXPECT_EQ(ToArt(screen), c.art);
  }
}

TEST(PlotLine, LineCrossingTheCornerKeepsOnlyItsVisiblePixels) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  PlotLine(surface, {318, 198}, {322, 202}, kYellow);
  EXPECT_EQ(CountPixels(screen, kYellow), 2);
  EXPECT_EQ(screen.PixelAt(318, 198), kYellow);
  EXPECT_EQ(screen.PixelAt(319, 199), kYellow);
}

// The PC walks the whole line whatever part of it shows.
TEST(PlotLine, CostCountsEveryStepOnOrOffTheScreen) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  // The cost is the number of steps with both ends counted: 32767 + 32768 + 1 = 65536, though just
  // 320 of them show.
  EXPECT_EQ(PlotLine(surface, {-32768, 100}, {32767, 100}, kYellow), 65536);
  EXPECT_EQ(CountPixels(screen, kYellow), 320);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(screen.PixelAt(x, 100), kYellow) << x;
  EXPECT_EQ(PlotLine(surface, {-10, -10}, {-1, -1}, kYellow), 10);
  EXPECT_EQ(PlotLine(surface, {5, 32767}, {5, -32768}, kYellow), 65536);
  // The vertical line covers 200 rows, but its pixel at (5, 100) is yellow already from the first
  // line, so it adds 199.
  EXPECT_EQ(CountPixels(screen, kYellow), 320 + 199);
}

}  // namespace
}  // namespace zef
