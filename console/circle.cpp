#include "console/drawing.h"

namespace zef {

// Midpoint circle. Only the vertical offsets are scaled, by aspect256 / 256 rounded to the nearest, so
// that a circle in the 320 x 200 mode looks round on a 4:3 monitor. The eight points of each step are
// plotted in the order the PC plots them; each is clipped on its own.
std::int64_t PlotCircle(Surface& surface, Point centre, int radius, int aspect256, std::uint8_t colour) {
  const auto scaled = [aspect256](int v) { return (v * aspect256 + 128) / 256; };
  const int cx = centre.x;
  const int cy = centre.y;
  int x = 0;
  int y = radius;
  int d = 1 - radius;
  std::int64_t points = 0;
  for (;;) {
    const int sx = scaled(x);
    const int sy = scaled(y);
    surface.Plot(cx + y, cy - sx, colour);
    surface.Plot(cx - x, cy - sy, colour);
    surface.Plot(cx - y, cy + sx, colour);
    surface.Plot(cx + x, cy + sy, colour);
    surface.Plot(cx + x, cy - sy, colour);
    surface.Plot(cx - y, cy - sx, colour);
    surface.Plot(cx - x, cy + sy, colour);
    surface.Plot(cx + y, cy + sx, colour);
    points += 8;
    if (x >= y) return points;
    if (d >= 0) {
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
}

}  // namespace zef
