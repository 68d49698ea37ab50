#include <algorithm>
#include <cstdlib>

#include "console/drawing.h"

namespace zef {

// The PC walks every step of a line, on the screen or not, so the cost is the number of steps even
// where the straight runs below skip the part that falls off the screen.
std::int64_t PlotLine(Surface& surface, Point from, Point to, std::uint8_t colour) {
  const int dx = std::abs(to.x - from.x);
  const int dy = std::abs(to.y - from.y);
  const std::int64_t steps = std::max(dx, dy) + 1;

  if (dy == 0) {
    surface.PaintRow(from.y, std::min(from.x, to.x), std::max(from.x, to.x), colour);
    return steps;
  }
  if (dx == 0) {
    surface.PaintColumn(from.x, std::min(from.y, to.y), std::max(from.y, to.y), colour);
    return steps;
  }

  // Bresenham: one pixel per step along the longer axis; the error term, started at half a step,
  // says when to take a step along the shorter one.
  const int stepX = to.x > from.x ? 1 : -1;
  const int stepY = to.y > from.y ? 1 : -1;
  const bool alongX = dx >= dy;
  const int major = alongX ? dx : dy;
  const int minor = alongX ? dy : dx;
  int error = major / 2;
  int x = from.x;
  int y = from.y;
  for (int i = 0; i <= major; ++i) {
    surface.Plot(x, y, colour);
    error -= minor;
    if (error < 0) {
      error += major;
      if (alongX) {
        y += stepY;
      } else {
        x += stepX;
      }
    }
    if (alongX) {
      x += stepX;
    } else {
      y += stepY;
    }
  }
  return steps;
}

}  // namespace zef
