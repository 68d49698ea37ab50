#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/font_tables.h"
#include "console/screen_mode.h"

namespace zef {

// The rows of one character's glyph, from the top. In a row the most significant of the glyph's
// width bits is the leftmost pixel.
class GlyphRows {
 public:
  constexpr GlyphRows(std::span<const std::uint16_t> rows, int width) : m_rows(rows), m_width(width) {}

  constexpr std::span<const std::uint16_t> Rows() const { return m_rows; }
  // Whether the glyph lights the pixel at column x and row y of its cell.
  constexpr bool Lit(int x, int y) const {
    return ((m_rows[static_cast<std::size_t>(y)] >> (m_width - 1 - x)) & 1u) != 0;
  }
  // Writes the glyph as palette indices into a cell of `pixels` whose rows start `stride` apart, from
  // its top left at pixels[0]: `ink` where the glyph is lit, 0 elsewhere.
  void Paint(std::uint8_t ink, std::span<std::uint8_t> pixels, std::size_t stride) const;

 private:
  std::span<const std::uint16_t> m_rows;
  int m_width;
};

// A code page 437 font of the VGA: for each of the 256 bytes a glyph of Width() x Height() pixels,
// rendered at build time from the PC ROM font outlines of Debian's fonts-pc.
class BitmapFont {
 public:
  // `rows` holds the 256 glyphs one after another, `height` rows each.
  constexpr BitmapFont(int width, int height, std::span<const std::uint16_t> rows)
      : m_width(width), m_height(height), m_rows(rows) {}

  constexpr int Width() const { return m_width; }
  constexpr int Height() const { return m_height; }
  constexpr GlyphRows Glyph(std::uint8_t character) const {
    const auto height = static_cast<std::size_t>(m_height);
    return GlyphRows(m_rows.subspan(character * height, height), m_width);
  }

 private:
  int m_width;
  int m_height;
  std::span<const std::uint16_t> m_rows;
};

// The three fonts, known when the program is compiled; the program picks one by its mode with FontOf.
namespace font {

inline constexpr BitmapFont kFont8x8(8, 8, k8x8Rows);
inline constexpr BitmapFont kFont8x16(8, 16, k8x16Rows);
inline constexpr BitmapFont kFont9x16(9, 16, k9x16Rows);

}  // namespace font

// The font a mode shows its text in: 8 x 8 in the 320 x 200 mode, 8 x 16 in the 640 x 480 mode, and
// 9 x 16 in the text mode as the VGA shows it, 720 x 400. The ninth column repeats the eighth for the
// line-drawing characters C0-DF, so that their lines join, and is blank otherwise.
constexpr const BitmapFont& FontOf(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Text80x25: return font::kFont9x16;
    case ScreenMode::Graphics640x480: return font::kFont8x16;
    case ScreenMode::Graphics320x200: return font::kFont8x8;
  }
  return font::kFont9x16;
}

}  // namespace zef
