#pragma once

#include <cstdint>
#include <span>

namespace zef {

// A pixel position; drawing takes positions off the surface too and leaves out what falls outside.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The pixels that drawing works on: width x height palette indices, row-major from the top left, in
// storage the surface does not own. Every write is clipped to the surface, and the surface remembers
// whether a write changed a pixel, so that a screen nothing changed on is not shown again.
class Surface {
 public:
  Surface(std::span<std::uint8_t> pixels, int width, int height)
      : m_pixels(pixels), m_width(width), m_height(height) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
  // Whether a write since the surface was made changed a pixel.
  bool Changed() const { return m_changed; }

  // The pixels of row `y`, which must lie on the surface, for a scan along it.
  std::span<const std::uint8_t> Row(int y) const { return m_pixels.subspan(Offset(0, y), Span(m_width)); }

  // Sets one pixel; a pixel off the surface is left out.
  void Plot(int x, int y, std::uint8_t colour) {
    if (!Contains(x, y)) return;
    std::uint8_t& pixel = m_pixels[Offset(x, y)];
    if (pixel == colour) return;
    pixel = colour;
    m_changed = true;
  }
  // Sets the pixels of row `y` from `left` to `right`, both included, as far as they lie on the
  // surface, in one write. Returns whether a pixel changed.
  bool PaintRow(int y, int left, int right, std::uint8_t colour);
  // The same for column `x` from `top` to `bottom`.
  void PaintColumn(int x, int top, int bottom, std::uint8_t colour);

 private:
  std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(y) * Span(m_width) + Span(x); }
  static std::size_t Span(int n) { return static_cast<std::size_t>(n); }

  std::span<std::uint8_t> m_pixels;
  int m_width;
  int m_height;
  bool m_changed = false;
};

}  // namespace zef
