/*
 * Checks that a painter which keeps its picture between calls redraws no more than it has to and
 * still ends with the right picture. The usual pattern is a first Paint to set the baseline, a
 * small change to the screen or the phases, then a second Paint whose Damage is compared with
 * exact rectangles. Damage alone would not show stale pixels, so ExpectSameAsFresh also compares
 * the kept picture with one painted from nothing.
 */
#include <gtest/gtest.h>

#include "host/render/screen_painter.h"
#include "support/canvas.h"

namespace zef {
namespace {

// The painter's picture, checked against a fresh painting of the same screen.
void ExpectSameAsFresh(const ScreenPainter& painter, const Screen& screen, const BlinkPhases& phases) {
  // A new painter has no earlier picture to build on, so its result does not depend on the change
  // tracking under test. The sizes are asserted before the pixels, because the comparison reads
  // `count` pixels from both painters.
  ScreenPainter fresh;
  fresh.Paint(screen, phases);
  ASSERT_EQ(painter.Width(), fresh.Width());
  ASSERT_EQ(painter.Height(), fresh.Height());
  const std::size_t count = static_cast<std::size_t>(fresh.Width()) * static_cast<std::size_t>(fresh.Height());
  EXPECT_TRUE(std::equal(painter.Pixels(), painter.Pixels() + count, fresh.Pixels()));
}

TEST(ScreenPainter, TheFirstPaintRedrawsEverything) {
  ScreenPainter painter;
  const ScreenPainter::Damage& damage = painter.Paint(testing::EmptyTextScreen(), {});
  EXPECT_TRUE(damage.everything);
  EXPECT_TRUE(damage.border);
  // A Rect is x, y, width and height in pixels, here the whole text picture.
  EXPECT_EQ(damage.areas, (std::vector<Rect>{{0, 0, 720, 400}}));
}

TEST(ScreenPainter, OneChangedCellRedrawsThatCellOnly) {
  ScreenPainter painter;
  Screen screen = testing::EmptyTextScreen();
  painter.Paint(screen, {});
  // Cells count from 1: column 10 starts at x 81 and row 3 at y 32.
  screen.CellAt(3, 10).character = 'Z';
  const ScreenPainter::Damage& damage = painter.Paint(screen, {});
  EXPECT_FALSE(damage.everything);
  EXPECT_FALSE(damage.border);
  EXPECT_EQ(damage.areas, (std::vector<Rect>{{9 * 9, 2 * 16, 9, 16}}));
  ExpectSameAsFresh(painter, screen, {});
}

TEST(ScreenPainter, ACanvasGetsTheSamePictureAsRedGreenBlueAndAlphaBytes) {
  Screen screen = testing::EmptyTextScreen();
  screen.CellAt(1, 1) = {'A', Attribute::Make(14, 1, false)};
  ScreenPainter window;
  ScreenPainter canvas(PixelOrder::Rgba);
  window.Paint(screen, {});
  canvas.Paint(screen, {});
  const std::size_t count = static_cast<std::size_t>(window.Width()) * static_cast<std::size_t>(window.Height());
  // The window's pixels are numbers with red in bits 16 to 23, while the canvas needs a fixed
  // order in memory. Reading the canvas byte by byte tests that order whatever the machine's byte
  // order.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(canvas.Pixels());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = window.Pixels()[i];
    ASSERT_EQ(bytes[i * 4], pixel >> 16 & 0xFF);
    ASSERT_EQ(bytes[i * 4 + 1], pixel >> 8 & 0xFF);
    ASSERT_EQ(bytes[i * 4 + 2], pixel & 0xFF);
    ASSERT_EQ(bytes[i * 4 + 3], 255);
  }
}

TEST(ScreenPainter, AnUnchangedScreenRedrawsNothing) {
  ScreenPainter painter;
  Screen screen = testing::EmptyTextScreen();
  painter.Paint(screen, {});
  EXPECT_FALSE(painter.Paint(screen, {}).Any());
}

TEST(ScreenPainter, ABorderChangeRedrawsOnlyTheBorder) {
  ScreenPainter painter;
  Screen screen = testing::EmptyTextScreen();
  painter.Paint(screen, {});
  screen.border = 1;
  const ScreenPainter::Damage& damage = painter.Paint(screen, {});
  EXPECT_TRUE(damage.border);
  EXPECT_FALSE(damage.everything);
  // The border lies outside the picture, so a change to it leaves the list of areas empty.
  EXPECT_TRUE(damage.areas.empty());
  EXPECT_EQ(painter.Border(), 0x0000AAU);
}

TEST(ScreenPainter, CellsOnTouchingRowsMakeOneBandAcrossTheirColumns) {
  ScreenPainter painter;
  Screen screen = testing::EmptyTextScreen();
  painter.Paint(screen, {});
  // Rows 5 and 6 touch and become one band: columns 2 to 4 give x 9 and width 27, and two rows
  // give height 32. Rows 7 and 8 are unchanged, so the cell in row 9 gets its own rectangle at y
  // 128. That cell changes only its attribute, which must count as a change too.
  screen.CellAt(5, 2).character = 'A';
  screen.CellAt(6, 4).character = 'B';
  screen.CellAt(9, 1).attribute = Attribute::Make(1, 0, false);
  const ScreenPainter::Damage& damage = painter.Paint(screen, {});
  EXPECT_EQ(damage.areas, (std::vector<Rect>{{9, 4 * 16, 3 * 9, 32}, {0, 8 * 16, 9, 16}}));
  ExpectSameAsFresh(painter, screen, {});
}

TEST(ScreenPainter, TheCursorsBlinkRedrawsItsCellAndABlinkingCellsBlinkRedrawsThatCell) {
  ScreenPainter painter;
  Screen screen = testing::EmptyTextScreen();
  screen.cursorShown = true;
  screen.cursorRow = 2;
  screen.cursorColumn = 3;
  screen.CellAt(20, 40) = {'X', Attribute::Make(7, 0, true)};
  painter.Paint(screen, {.blinkVisible = true, .cursorVisible = true});
  // One phase changes at a time, so each Paint has a single cause: first the cursor's cell at x
  // 18, y 16, then the blinking cell at x 351, y 304 while the cursor stays off.
  const BlinkPhases cursorOff{.blinkVisible = true, .cursorVisible = false};
  EXPECT_EQ(painter.Paint(screen, cursorOff).areas, (std::vector<Rect>{{18, 16, 9, 16}}));
  ExpectSameAsFresh(painter, screen, cursorOff);
  const BlinkPhases blinkOff{.blinkVisible = false, .cursorVisible = false};
  EXPECT_EQ(painter.Paint(screen, blinkOff).areas, (std::vector<Rect>{{39 * 9, 19 * 16, 9, 16}}));
  ExpectSameAsFresh(painter, screen, blinkOff);
}

TEST(ScreenPainter, ChangedPixelsRedrawTheirRowsBetweenTheFirstAndLastChange) {
  ScreenPainter painter;
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  painter.Paint(screen, {});
  // Rows 50 and 51 touch and share one rectangle from x 10 to x 30, both included, hence width 21.
  // The pixel in row 120 stands apart and gets a rectangle of one pixel.
  screen.PixelAt(10, 50) = 4;
  screen.PixelAt(30, 51) = 4;
  screen.PixelAt(300, 120) = 9;
  const ScreenPainter::Damage& damage = painter.Paint(screen, {});
  EXPECT_EQ(damage.areas, (std::vector<Rect>{{10, 50, 21, 2}, {300, 120, 1, 1}}));
  ExpectSameAsFresh(painter, screen, {});
}

TEST(ScreenPainter, ANewPaletteOrModeRedrawsEverything) {
  ScreenPainter painter;
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  painter.Paint(screen, {});
  // No pixel's index changes here, so comparing indices alone would miss that the colours are now
  // different.
  screen.palette[0] = {63, 0, 0};
  EXPECT_TRUE(painter.Paint(screen, {}).everything);
  ExpectSameAsFresh(painter, screen, {});
  // The same painter goes from 320 by 200 to the text mode, so its picture must also take the new
  // size.
  EXPECT_TRUE(painter.Paint(testing::EmptyTextScreen(), {}).everything);
  EXPECT_EQ(painter.Width(), 720);
}

}  // namespace
}  // namespace zef
