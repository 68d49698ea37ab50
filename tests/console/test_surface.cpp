/*
 * Checks the clipped pixel writes of a surface, and its record of whether a pixel really changed.
 * Each test builds a small screen from rows of letters, writes through a surface laid over its
 * pixels and compares the screen's letters afterwards. The surface does not own the pixels, so the
 * screen must outlive it.
 */
#include "console/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/canvas.h"

namespace zef {
namespace {

using testing::FromArt;
using testing::SurfaceOf;
using testing::ToArt;

using Art = std::vector<std::string>;

constexpr std::uint8_t kYellow = 14;

TEST(Surface, PlotLeavesOutPixelsOffTheSurface) {
  // The surface is the first three rows of four; the row after them must stay as it is.
  Screen screen = FromArt({"....", "....", "....", "bbbb"});
  Surface surface(std::span(screen.pixels).first(12), 4, 3);
  // A check of the index alone would not do: (4, 0) would land on the first pixel of row 1, and
  // (0, 3) on the row behind the surface.
  const Point outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {3, 3}, {-32768, 32767}, {32767, -32768}};
  for (const Point p : outside) surface.Plot(p.x, p.y, kYellow);
  EXPECT_FALSE(surface.Changed());
  surface.Plot(3, 2, kYellow);
  surface.Plot(0, 0, kYellow);
  EXPECT_TRUE(surface.Changed());
  EXPECT_EQ(ToArt(screen), (Art{"Y...", "....", "...Y", "bbbb"}));
}

TEST(Surface, PaintRowKeepsToTheSurface) {
  const struct {
    // Both ends are included and are clipped to the row: -5 to 1 paints columns 0 and 1. A run
    // wholly outside, or with left past right, paints nothing and reports no change.
    int y, left, right;
    Art after;
    bool changed;
  } cases[] = {
      {1, 1, 2, {"....", ".YY.", "...."}, true},
      {1, -5, 1, {"....", "YY..", "...."}, true},
      {1, 2, 99, {"....", "..YY", "...."}, true},
      {0, -32768, 32767, {"YYYY", "....", "...."}, true},
      {2, 3, 3, {"....", "....", "...Y"}, true},
      {1, -9, -1, {"....", "....", "...."}, false},
      {1, 4, 9, {"....", "....", "...."}, false},
      {1, 2, 1, {"....", "....", "...."}, false},
      {-1, 0, 3, {"....", "....", "...."}, false},
      {3, 0, 3, {"....", "....", "...."}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.y << " from " << c.left << " to " << c.right);
    Screen screen = FromArt({"....", "....", "...."});
    Surface surface = SurfaceOf(screen);
    EXPECT_EQ(surface.PaintRow(c.y, c.left, c.right, kYellow), c.changed);
    EXPECT_EQ(surface.Changed(), c.changed);
    EXPECT_EQ(ToArt(screen), c.after);
  }
}

TEST(Surface, WritingTheColourAlreadyThereChangesNothing) {
  Screen screen = FromArt({"YYYYYYYYYYYY", "YYYYYYYYYbYY"});
  Surface surface = SurfaceOf(screen);
  surface.Plot(4, 0, kYellow);
  EXPECT_FALSE(surface.PaintRow(0, 0, 11, kYellow));
  // Stops at column 8, just before the one pixel of another colour at column 9.
  EXPECT_FALSE(surface.PaintRow(1, 0, 8, kYellow));
  EXPECT_FALSE(surface.Changed());
  // One pixel of another colour late in the run is enough, and it is painted over.
  EXPECT_TRUE(surface.PaintRow(1, 0, 11, kYellow));
  EXPECT_TRUE(surface.Changed());
  EXPECT_EQ(ToArt(screen), (Art{"YYYYYYYYYYYY", "YYYYYYYYYYYY"}));
}

TEST(Surface, RowIsOneRowOfPixels) {
  Screen screen = FromArt({"Y..b", ".bY."});
  const Surface surface = SurfaceOf(screen);
  const std::span<const std::uint8_t> row = surface.Row(1);
  // In the letters, '.' stands for colour 0, 'b' for 1 and 'Y' for 14.
  EXPECT_EQ(std::vector<std::uint8_t>(row.begin(), row.end()), (std::vector<std::uint8_t>{0, 1, kYellow, 0}));
}

}  // namespace
}  // namespace zef
