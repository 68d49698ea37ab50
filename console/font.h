#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/screen_mode.h"

namespace zef {

// A code page 437 font of the VGA: for each of the 256 bytes a glyph of Width() x Height() pixels,
// rendered at build time from the PC ROM font outlines of Debian's fonts-pc.
class BitmapFont {
 public:
  // `rows` holds the 256 glyphs one after another, `height` rows each.
  constexpr BitmapFont(int width, int height, std::span<const std::uint16_t> rows)
      : m_width(width), m_height(height), m_rows(rows) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The rows of `character`'s glyph from the top. In a row the most significant of the Width() bits
  // is the leftmost pixel.
  std::span<const std::uint16_t> Glyph(std::uint8_t character) const {
    const auto height = static_cast<std::size_t>(m_height);
    return m_rows.subspan(character * height, height);
  }
  // Whether `character`'s glyph lights the pixel at column x and row y of its cell.
  bool Lit(std::uint8_t character, int x, int y) const {
    return ((Glyph(character)[static_cast<std::size_t>(y)] >> (m_width - 1 - x)) & 1u) != 0;
  }

 private:
  int m_width;
  int m_height;
  std::span<const std::uint16_t> m_rows;
};

// The font a mode shows its text in: 8 x 8 in the 320 x 200 mode, 8 x 16 in the 640 x 480 mode, and
// 9 x 16 in the text mode as the VGA shows it, 720 x 400. The ninth column repeats the eighth for the
// line-drawing characters C0-DF, so that their lines join, and is blank otherwise.
const BitmapFont& FontOf(ScreenMode mode);

}  // namespace zef
