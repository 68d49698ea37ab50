#include "console/font.h"

#include <array>
#include <cstring>

namespace zef {

namespace {

// Each byte of glyph bits spread to eight pixels: 0xFF where a bit is set, 0 elsewhere, the most
// significant bit first. Writing text spends its time here, so a row goes out eight pixels at a
// time rather than one pixel per bit.
using EightPixels = std::array<std::uint8_t, 8>;
constexpr std::array<EightPixels, 256> kSpread = [] {
  std::array<EightPixels, 256> spread{};
  for (std::size_t bits = 0; bits < spread.size(); ++bits) {
    for (std::size_t x = 0; x < 8; ++x) spread[bits][x] = (bits & (0x80u >> x)) != 0 ? 0xFF : 0;
  }
  return spread;
}();

}  // namespace

void GlyphRows::Paint(std::uint8_t ink, std::span<std::uint8_t> pixels, std::size_t stride) const {
  const std::uint64_t inks = 0x0101010101010101 * ink;
  for (std::size_t y = 0; y < m_rows.size(); ++y) {
    const unsigned row = m_rows[y];
    std::uint8_t* line = pixels.data() + y * stride;
    int x = 0;
    for (; x + 8 <= m_width; x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, kSpread[(row >> (m_width - 8 - x)) & 0xFF].data(), sizeof eight);
      eight &= inks;
      std::memcpy(line + x, &eight, sizeof eight);
    }
    for (; x < m_width; ++x) line[x] = Lit(x, static_cast<int>(y)) ? ink : 0;
  }
}

}  // namespace zef
