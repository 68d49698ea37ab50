#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/screen.h"

namespace zef {

// The drawing primitives of the graphics modes. Each works on whole pixel positions (already rounded
// and limited to -32768..32767), draws only what falls on the screen, and returns how many pixels it
// visited, which is what the operation costs. None allocates in the flight loop.

// A straight line, both ends included, one pixel per step along the longer axis (Bresenham).
std::int64_t PlotLine(Screen& screen, Point from, Point to, std::uint8_t colour);

// The outline of a circle by the midpoint method. `aspect256` scales the vertical axis: 213 in the
// 320 x 200 mode, whose pixels are tall, and 256 in the 640 x 480 mode. The radius is 0 to 32767.
std::int64_t PlotCircle(Screen& screen, Point centre, int radius, int aspect256, std::uint8_t colour);

// The scan-line fill: paints every run of non-border pixels it reaches, spreading to the next row only
// from runs whose painting changed a pixel. The queue is reserved on the first call and kept, so
// later fills do not allocate.
class AreaFill {
 public:
  std::int64_t Fill(Screen& screen, Point seed, std::uint8_t paint, std::uint8_t border);

 private:
  struct Item {
    int row;
    int left;
    int length;
    int direction;  // -1 upwards, +1 downwards
  };
  std::vector<Item> m_queue;
};

// Runs a string of drawing commands from display.lastPoint with display.turtleScale and
// display.turtleColour, updating all three. Throws IllegalFunctionCall for a letter that is not a
// command, a scale outside 1-255, a colour above the mode's highest or a number too large for an int.
std::int64_t RunTurtle(Display& display, std::string_view commands);

}  // namespace zef
