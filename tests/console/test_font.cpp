/*
 * Checks the bitmap fonts of the three screen modes: cell sizes, chosen glyph shapes, rules that
 * hold for all 256 characters, and painting into a larger picture. Each test gets its font through
 * FontOf and reads a glyph either pixel by pixel with Lit or as one number a row with Rows. In a
 * row number the lowest bit is the rightmost column, so the same shape has different values in the
 * 8 and 9 pixel wide fonts. The tests share no changing state and can run in any order.
 */
#include "console/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_mode.h"

namespace zef {
namespace {

const BitmapFont& Font8x8() { return FontOf(ScreenMode::Graphics320x200); }
const BitmapFont& Font8x16() { return FontOf(ScreenMode::Graphics640x480); }
const BitmapFont& Font9x16() { return FontOf(ScreenMode::Text80x25); }

// A glyph as ASCII art, one string a row from the top: '#' for a lit pixel, '.' for a dark one.
std::vector<std::string> Art(const BitmapFont& font, std::uint8_t character) {
  // Built through Lit, so a failed comparison shows the glyph's shape, and the tests that use it
  // check Lit rather than the raw row numbers.
  std::vector<std::string> rows;
  for (int y = 0; y < font.Height(); ++y) {
    std::string line;
    for (int x = 0; x < font.Width(); ++x) line += font.Glyph(character).Lit(x, y) ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

// Copies the span into a vector, because a span has no equality operator to compare with the
// expected rows.
std::vector<std::uint16_t> Rows(const BitmapFont& font, std::uint8_t character) {
  const std::span<const std::uint16_t> glyph = font.Glyph(character).Rows();
  return {glyph.begin(), glyph.end()};
}

// Each mode's text grid covers its pixels exactly; the text mode's is the VGA's 720 x 400 picture.
TEST(BitmapFont, EachModeHasTheFontOfItsCells) {
  const struct {
    ScreenMode mode;
    int width, height, pixelsAcross, pixelsDown;
  } cases[] = {
      {ScreenMode::Text80x25, 9, 16, 720, 400},
      {ScreenMode::Graphics640x480, 8, 16, 640, 480},
      {ScreenMode::Graphics320x200, 8, 8, 320, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ScreenModeName(c.mode));
    const BitmapFont& font = FontOf(c.mode);
    const ModeGeometry geometry = GeometryOf(c.mode);
    EXPECT_EQ(font.Width(), c.width);
    EXPECT_EQ(font.Height(), c.height);
    EXPECT_EQ(font.Width() * geometry.columns, c.pixelsAcross);
    EXPECT_EQ(font.Height() * geometry.rows, c.pixelsDown);
    // Asks for the last character, so the table must reach index 255 with a full set of rows.
    EXPECT_EQ(font.Glyph(0xFF).Rows().size(), static_cast<std::size_t>(c.height));
  }
}

// The highest of the eight bits is the left column: 0x30 is 00110000, which lights columns 2 and 3
// counted from 0.
TEST(BitmapFont, LetterAIn8x8MatchesTheRom) {
  EXPECT_EQ(Rows(Font8x8(), 0x41), (std::vector<std::uint16_t>{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
}

TEST(BitmapFont, LetterAIn8x16) {
  const std::vector<std::string> expected = {
      "........", "........", "...#....", "..###...", ".##.##..", "##...##.", "##...##.", "#######.",
      "##...##.", "##...##.", "##...##.", "##...##.", "........", "........", "........", "........"};
  EXPECT_EQ(Art(Font8x16(), 0x41), expected);
}

// The same drawing as in the 8 x 16 font with a dark column added on the right, since 0x41 lies
// outside the line drawing range C0-DF.
TEST(BitmapFont, LetterAIn9x16HasABlankNinthColumn) {
  const std::vector<std::string> expected = {
      ".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..", "##...##..", "#######..",
      "##...##..", "##...##..", "##...##..", "##...##..", ".........", ".........", ".........", "........."};
  EXPECT_EQ(Art(Font9x16(), 0x41), expected);
}

TEST(BitmapFont, FullBlockFillsEveryCell) {
  for (const std::uint16_t row : Font8x8().Glyph(0xDB).Rows()) EXPECT_EQ(row, 0xFF);
  for (const std::uint16_t row : Font8x16().Glyph(0xDB).Rows()) EXPECT_EQ(row, 0xFF);
  // DB lies within C0-DF, so the lit eighth column is repeated and all nine bits are set; a blank
  // ninth column would give 0x1FE and leave gaps between neighbouring blocks.
  for (const std::uint16_t row : Font9x16().Glyph(0xDB).Rows()) EXPECT_EQ(row, 0x1FF);
}

// The line must sit in one row only, row 7 of 16 or row 4 of 8, and span the whole cell so that
// neighbouring cells join.
TEST(BitmapFont, SingleHorizontalLineReachesTheNinthColumn) {
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(Font8x16().Glyph(0xC4).Rows()[static_cast<std::size_t>(r)], r == 7 ? 0xFF : 0x00) << "row " << r;
    EXPECT_EQ(Font9x16().Glyph(0xC4).Rows()[static_cast<std::size_t>(r)], r == 7 ? 0x1FF : 0x000) << "row " << r;
  }
  EXPECT_EQ(Rows(Font8x8(), 0xC4), (std::vector<std::uint16_t>{0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}));
}

TEST(BitmapFont, SingleVerticalLineRunsTheFullHeight) {
  for (const std::uint16_t row : Font8x8().Glyph(0xB3).Rows()) EXPECT_EQ(row, 0x18);
  for (const std::uint16_t row : Font8x16().Glyph(0xB3).Rows()) EXPECT_EQ(row, 0x18);
  // B3 lies outside C0-DF, so its ninth column stays blank.
  for (const std::uint16_t row : Font9x16().Glyph(0xB3).Rows()) EXPECT_EQ(row, 0x030);
}

// Only the two horizontal strokes, in rows 5 and 7, light the eighth column, so only they run on
// into the ninth. The rows below them end in two dark columns.
TEST(BitmapFont, DoubleTopLeftCornerJoinsToTheRight) {
  const std::vector<std::string> expected = {
      ".........", ".........", ".........", ".........", ".........", "..#######", "..##.....", "..##.####",
      "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##.."};
  EXPECT_EQ(Art(Font9x16(), 0xC9), expected);
}

TEST(BitmapFont, BlanksAreBlank) {
  for (const int byte : {0x00, 0x20, 0xFF}) {
    for (const BitmapFont* font : {&Font8x8(), &Font8x16(), &Font9x16()}) {
      for (const std::uint16_t row : font->Glyph(static_cast<std::uint8_t>(byte)).Rows()) {
        EXPECT_EQ(row, 0) << "byte " << byte;
      }
    }
  }
}

TEST(BitmapFont, NinthColumnRepeatsTheEighthOnlyForLineDrawing) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool lineDrawing = byte >= 0xC0 && byte <= 0xDF;
    const GlyphRows glyph = Font9x16().Glyph(static_cast<std::uint8_t>(byte));
    for (int y = 0; y < 16; ++y) {
      // Inside C0-DF the ninth column still depends on the eighth: where that is dark, the ninth
      // must be dark too.
      EXPECT_EQ(glyph.Lit(8, y), lineDrawing && glyph.Lit(7, y)) << "byte " << byte << " row " << y;
    }
  }
}

// Ink in every glyph but the blanks, and none outside its width.
TEST(BitmapFont, EveryCharacterButTheBlanksHasInkWithinItsCell) {
  for (int byte = 0x00; byte <= 0xFF; ++byte) {
    const bool blank = byte == 0x00 || byte == 0x20 || byte == 0xFF;
    for (const BitmapFont* font : {&Font8x8(), &Font8x16(), &Font9x16()}) {
      SCOPED_TRACE(::testing::Message() << "byte " << byte << " in " << font->Width() << " x " << font->Height());
      unsigned ink = 0;
      // Gathers the bits of all rows, so one number tells whether the glyph has any ink and which
      // columns it uses.
      for (const std::uint16_t row : font->Glyph(static_cast<std::uint8_t>(byte)).Rows()) ink |= row;
      EXPECT_EQ(ink != 0, !blank);
      // For width 9 the limit is 512, so 0x1FF is the largest value allowed; any bit above that
      // would lie outside the cell.
      EXPECT_LT(ink, 1u << font->Width());
    }
  }
}

// A glyph painted into a cell of a larger picture: the ink where it is lit, 0 in the rest of the
// cell, and nothing outside the cell touched.
TEST(BitmapFont, PaintWritesTheWholeCellAndNothingElse) {
  constexpr std::uint8_t kInk = 14;
  // Differs from both the ink and 0, so a pixel that was never written can be told from one
  // painted dark.
  constexpr std::uint8_t kAround = 99;
  for (const ScreenMode mode : {ScreenMode::Text80x25, ScreenMode::Graphics640x480, ScreenMode::Graphics320x200}) {
    const BitmapFont& font = FontOf(mode);
    // A letter, a line drawing character, the full block and a blank. The blank matters because
    // painting it must still write 0 over the whole cell.
    for (const int byte : {0x41, 0xC9, 0xDB, 0x00}) {
      SCOPED_TRACE(::testing::Message() << ScreenModeName(mode) << ", byte " << byte);
      const GlyphRows glyph = font.Glyph(static_cast<std::uint8_t>(byte));
      // Leaves one spare column left of the cell and two to its right; the picture also has one
      // spare row above and one below. An 8 x 8 cell gets a picture 11 wide and 10 high.
      const int stride = font.Width() + 3;
      std::vector<std::uint8_t> picture(static_cast<std::size_t>(stride * (font.Height() + 2)), kAround);
      const auto rowBytes = static_cast<std::size_t>(stride);
      // Starts the cell at (1, 1), which is index 12 when the stride is 11. The stride is passed
      // along because the picture's rows are longer than the glyph's.
      glyph.Paint(kInk, std::span(picture).subspan(rowBytes + 1), rowBytes);
      for (int y = 0; y < font.Height() + 2; ++y) {
        for (int x = 0; x < stride; ++x) {
          const bool inCell = x >= 1 && x <= font.Width() && y >= 1 && y <= font.Height();
          const std::uint8_t expected = !inCell ? kAround : glyph.Lit(x - 1, y - 1) ? kInk : 0;
          ASSERT_EQ(picture[static_cast<std::size_t>(y * stride + x)], expected) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zef
