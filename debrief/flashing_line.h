#pragma once

#include <array>
#include <string_view>

#include "console/console.h"

namespace zef {

// One phase of a flashing line: the text printed in a colour, then a pause.
struct FlashPhase {
  int colour;
  std::string_view text;
  float pause;
};

// One pass of a flashing line at (row, column): each phase placed, coloured, printed with PrintLine
// and paused, in order. The crash, the victory and the credits flash their lines this way.
void FlashPass(Console& console, int row, int column, const std::array<FlashPhase, 3>& phases);

}  // namespace zef
