/*
 * Paints horizontal and vertical runs, clipped to the surface first, and marks the surface changed
 * only when a pixel takes a new colour.
 */
#include "console/surface.h"

#include <algorithm>

#include "console/row_search.h"

namespace zef {

bool Surface::PaintRow(int y, int left, int right, std::uint8_t colour) {
  if (y < 0 || y >= m_height) return false;
  left = std::max(left, 0);
  // On a surface 320 wide, a run from -5 to 400 becomes 0 to 319.
  right = std::min(right, m_width - 1);
  if (left > right) return false;
  const std::span<std::uint8_t> run = m_pixels.subspan(Offset(left, y), Span(right - left + 1));
  // The pixels before the first of another colour already have this one.
  const std::size_t first = FindOther(run, colour);
  if (first == run.size()) return false;
  std::fill(run.begin() + static_cast<std::ptrdiff_t>(first), run.end(), colour);
  m_changed = true;
  return true;
}

void Surface::PaintColumn(int x, int top, int bottom, std::uint8_t colour) {
  if (x < 0 || x >= m_width) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, m_height - 1);
  for (int y = top; y <= bottom; ++y) {
    std::uint8_t& pixel = m_pixels[Offset(x, y)];
    // The comparison must come before the write, which would make every pixel look unchanged.
    m_changed = m_changed || pixel != colour;
    pixel = colour;
  }
}

}  // namespace zef
