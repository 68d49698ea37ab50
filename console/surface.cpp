#include "console/surface.h"

#include <algorithm>

#include "console/row_search.h"

namespace zef {

bool Surface::PaintRow(int y, int left, int right, std::uint8_t colour) {
  if (y < 0 || y >= m_height) return false;
  left = std::max(left, 0);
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

}  // namespace zef
