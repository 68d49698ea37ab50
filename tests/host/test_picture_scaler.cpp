/*
 * Checks the scaling of 32-bit source pixels into a window buffer. Prepare takes a layout and the
 * source size, and both Draw and Covered then work from that state, so it comes first in each
 * test. The scaler repeats pixels by the whole prescale factors, and a smooth layout stretches
 * that result the rest of the way. Covered turns a source area into the window area it affects,
 * which lets a caller redraw only that part.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/render/picture_scaler.h"

namespace zef {
namespace {

struct Source {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

std::vector<std::uint32_t> Draw(PictureScaler& scaler, const Source& source, int width, int height) {
  // The filler makes a pixel that Draw leaves unwritten show up in the comparisons.
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width * height), 0xDEADBEEF);
  // The source's row length is given in pixels, the window's in bytes.
  scaler.Draw(source.pixels.data(), source.width, {0, 0, width, height}, reinterpret_cast<std::uint8_t*>(out.data()),
              width * 4, {});
  return out;
}

PictureLayout Layout(int width, int height, int prescaleX, int prescaleY, bool smooth) {
  PictureLayout layout;
  layout.picture = {0, 0, width, height};
  layout.frame = layout.picture;
  layout.prescaleX = prescaleX;
  layout.prescaleY = prescaleY;
  layout.smooth = smooth;
  return layout;
}

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

TEST(PictureScaler, WholeMultiplesAreCopiesOfTheNearestPixel) {
  const Source source = Source{2, 1, {kRed, kBlue}};
  PictureScaler scaler;
  scaler.Prepare(Layout(6, 2, 3, 2, false), 2, 1);
  EXPECT_EQ(Draw(scaler, source, 6, 2),
            (std::vector<std::uint32_t>{kRed, kRed, kRed, kBlue, kBlue, kBlue, kRed, kRed, kRed, kBlue, kBlue, kBlue}));
}

TEST(PictureScaler, TheSmoothPassBlendsOnlyAtTheEdgesBetweenPixels) {
  // Two pixels across, to 9 window pixels: prescaled to 8, then a ninth more.
  const Source source = Source{2, 1, {kRed, kBlue}};
  PictureScaler scaler;
  scaler.Prepare(Layout(9, 1, 4, 1, true), 2, 1);
  const std::vector<std::uint32_t> row = Draw(scaler, source, 9, 1);
  for (int x : {0, 1, 2}) EXPECT_EQ(row[static_cast<std::size_t>(x)], kRed) << x;
  for (int x : {6, 7, 8}) EXPECT_EQ(row[static_cast<std::size_t>(x)], kBlue) << x;
  int blended = 0;
  for (std::uint32_t pixel : row) blended += pixel != kRed && pixel != kBlue;
  // Window pixel 4 has its centre at 4.5, which is 4.0 on the prescaled row, exactly where red
  // meets blue. Its neighbours fall at about 3.1 and 4.9, each between two pixels of one colour.
  EXPECT_EQ(blended, 1);
  const std::uint32_t middle = row[4];
  EXPECT_GT(middle >> 16, 0U);
  EXPECT_GT(middle & 0xFF, 0U);
}

TEST(PictureScaler, PixelsGoWhereTheFormatSays) {
  const Source source = Source{1, 1, {0x102030}};
  PictureScaler scaler;
  scaler.Prepare(Layout(1, 1, 1, 1, false), 1, 1);
  std::uint32_t pixel = 0;
  // The last argument gives the shifts of red, green and blue: 0x10 stays lowest, 0x20 moves up 8
  // bits and 0x30 moves up 16.
  scaler.Draw(source.pixels.data(), source.width, {0, 0, 1, 1}, reinterpret_cast<std::uint8_t*>(&pixel), 4, {0, 8, 16});
  EXPECT_EQ(pixel, 0x302010U);
}

TEST(PictureScaler, ASourcePixelCoversTheWindowPixelsThatTakeFromIt) {
  PictureScaler scaler;
  scaler.Prepare(Layout(9, 6, 4, 3, true), 2, 2);
  // Covered takes left, top, right and bottom, the last two excluded, so this is the top left
  // pixel alone.
  const Rect left = scaler.Covered(0, 0, 1, 1);
  EXPECT_EQ(left.x, 0);
  EXPECT_EQ(left.y, 0);
  EXPECT_GE(left.w, 4);
  EXPECT_LE(left.w, 5);
  const Rect all = scaler.Covered(0, 0, 2, 2);
  EXPECT_EQ(all, (Rect{0, 0, 9, 6}));
  // Redrawing only the covered part gives the same pixels as drawing everything.
  const Source before = Source{2, 2, {kRed, kRed, kRed, kRed}};
  const Source after = Source{2, 2, {kRed, kBlue, kRed, kRed}};
  std::vector<std::uint32_t> partial = Draw(scaler, before, 9, 6);
  // The area has to include the blended column 4, which also takes from the changed pixel; left
  // out, it would stay red.
  const Rect changed = scaler.Covered(1, 0, 2, 1);
  scaler.Draw(after.pixels.data(), after.width, changed, reinterpret_cast<std::uint8_t*>(partial.data()), 9 * 4, {});
  EXPECT_EQ(partial, Draw(scaler, after, 9, 6));
}

}  // namespace
}  // namespace zef
