#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace zef {

// A rectangle of pixels.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// A picture of 8-bit red, green and blue bytes, row-major from the top left.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

// The phases of the two things on a VGA screen that blink; the host decides when each is on.
struct BlinkPhases {
  bool blinkVisible = true;   // blinking text cells show their characters
  bool cursorVisible = true;  // the cursor, when the screen shows one, is lit
};

/// The picture the monitor shows for `screen` at its own resolution: 720 x 400 in the text mode
/// (80 x 25 cells of the 9 x 16 font), the mode's pixels in a graphics mode. No border, no scaling.
RgbImage RenderScreen(const Screen& screen, const BlinkPhases& phases);

}  // namespace zef
