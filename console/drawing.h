#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/surface.h"

namespace zef {

// The drawing primitives of the graphics modes. Each works on whole pixel positions (already rounded
// and limited to -32768..32767), draws only what falls on the surface, and returns how many pixels it
// visited, which is what the operation costs. None allocates in the flight loop.

// What drawing leaves behind for the drawing that follows.
struct GraphicsState {
  Point lastPoint;                 // LastPoint: where the last drawing ended
  std::optional<int> turtleScale;  // 1-255, or none
  int turtleColour = 15;
};

// A straight line, both ends included, one pixel per step along the longer axis (Bresenham).
std::int64_t PlotLine(Surface& surface, Point from, Point to, std::uint8_t colour);

// The outline of a circle by the midpoint method. `aspect256` scales the vertical axis: 213 in the
// 320 x 200 mode, whose pixels are tall, and 256 in the 640 x 480 mode. The radius is 0 to 32767.
std::int64_t PlotCircle(Surface& surface, Point centre, int radius, int aspect256, std::uint8_t colour);

// The scan-line fill: paints every run of non-border pixels it reaches, spreading to the next row only
// from runs whose painting changed a pixel. The queue is reserved on the first call and kept, so
// later fills do not allocate.
class AreaFill {
 public:
  std::int64_t Fill(Surface& surface, Point seed, std::uint8_t paint, std::uint8_t border);

 private:
  struct Item {
    int row;
    int left;
    int length;
    int direction;  // -1 upwards, +1 downwards
  };
  std::vector<Item> m_queue;
};

// Runs a string of drawing commands from state.lastPoint with state.turtleScale and state.turtleColour,
// updating all three. Throws IllegalFunctionCall for a letter that is not a command, a scale outside
// 1-255, a colour above `highestColour` or a number too large for an int.
std::int64_t RunTurtle(Surface& surface, GraphicsState& state, int highestColour, std::string_view commands);

}  // namespace zef
