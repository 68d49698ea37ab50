/*
 * Reads text and colours back from a screen. Text mode looks straight into the cells; graphics
 * modes gather a cell's lit pixels into row bit patterns and compare them with the font's glyphs.
 * Rows and columns count from 1.
 */
#include "support/screen_text.h"

#include <algorithm>
#include <span>

#include "console/font.h"
#include "console/screen_mode.h"

namespace zef::testing {

namespace {

// The lit pixels of one cell as glyph rows, and their colour; false when the cell mixes colours.
bool CellBits(const Screen& screen, int row, int column, std::uint16_t* rows, int& colour) {
  const BitmapFont& font = FontOf(screen.mode);
  colour = 0;
  for (int dy = 0; dy < font.Height(); ++dy) {
    std::uint16_t bits = 0;
    for (int dx = 0; dx < font.Width(); ++dx) {
      const std::uint8_t p = screen.PixelAt(font.Width() * (column - 1) + dx, font.Height() * (row - 1) + dy);
      if (p == 0) continue;
      // Colour 0 stands for no lit pixel yet, so the first one sets the colour that the rest must
      // share.
      if (colour != 0 && p != colour) return false;
      colour = p;
      // The leftmost pixel is the highest bit: in a font 8 wide, dx 0 sets 128 and dx 7 sets 1.
      bits |= static_cast<std::uint16_t>(1u << (font.Width() - 1 - dx));
    }
    rows[dy] = bits;
  }
  return true;
}

char ReadCell(const Screen& screen, int row, int column) {
  if (screen.mode == ScreenMode::Text80x25) return static_cast<char>(screen.CellAt(row, column).character);
  // Has room for fonts up to 16 pixels high.
  std::uint16_t rows[16] = {};
  int colour = 0;
  if (!CellBits(screen, row, column, rows, colour)) return '?';
  const BitmapFont& font = FontOf(screen.mode);
  for (int c = 32; c < 256; ++c) {
    const std::span<const std::uint16_t> glyph = font.Glyph(static_cast<std::uint8_t>(c)).Rows();
    // The lowest code wins where two glyphs look alike.
    if (std::equal(glyph.begin(), glyph.end(), rows)) return static_cast<char>(c);
  }
  return '?';
}

}  // namespace

std::string TextAt(const Screen& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += ReadCell(screen, row, column + i);
  return text;
}

std::string RowText(const Screen& screen, int row) {
  return TextAt(screen, row, 1, GeometryOf(screen.mode).columns);
}

int ColourAt(const Screen& screen, int row, int column) {
  if (screen.mode == ScreenMode::Text80x25) return Attribute::Foreground(screen.CellAt(row, column).attribute);
  std::uint16_t rows[16] = {};
  int colour = 0;
  return CellBits(screen, row, column, rows, colour) ? colour : -1;
}

}  // namespace zef::testing
