#include "support/screen_text.h"

#include "console/font.h"
#include "console/screen_mode.h"

namespace zef::testing {

namespace {

// The lit pixels of one cell as glyph rows, and their colour; false when the cell mixes colours.
bool CellBits(const Screen& screen, int row, int column, std::uint8_t* rows, int& colour) {
  const int height = GeometryOf(screen.mode).cellHeight;
  colour = 0;
  for (int dy = 0; dy < height; ++dy) {
    std::uint8_t bits = 0;
    for (int dx = 0; dx < 8; ++dx) {
      const std::uint8_t p = screen.PixelAt(8 * (column - 1) + dx, height * (row - 1) + dy);
      if (p == 0) continue;
      if (colour != 0 && p != colour) return false;
      colour = p;
      bits |= static_cast<std::uint8_t>(0x80 >> dx);
    }
    rows[dy] = bits;
  }
  return true;
}

char ReadCell(const Screen& screen, int row, int column) {
  if (screen.mode == ScreenMode::Text80x25) return static_cast<char>(screen.CellAt(row, column).character);
  std::uint8_t rows[16] = {};
  int colour = 0;
  if (!CellBits(screen, row, column, rows, colour)) return '?';
  const bool small = GeometryOf(screen.mode).cellHeight == 8;
  for (int c = 32; c < 256; ++c) {
    bool same = true;
    for (int dy = 0; dy < (small ? 8 : 16) && same; ++dy) {
      const std::uint8_t glyph = small ? font::k8x8[static_cast<std::size_t>(c)][static_cast<std::size_t>(dy)]
                                       : font::k8x16[static_cast<std::size_t>(c)][static_cast<std::size_t>(dy)];
      same = glyph == rows[dy];
    }
    if (same) return static_cast<char>(c);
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
  std::uint8_t rows[16] = {};
  int colour = 0;
  return CellBits(screen, row, column, rows, colour) ? colour : -1;
}

}  // namespace zef::testing
