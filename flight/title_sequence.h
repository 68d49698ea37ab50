#pragma once

#include "console/console.h"

namespace zef {

// The ZEF logo zooming away on the 320 x 200 screen, scale 20 down to 1; Esc cuts it short. Returns
// with the 320 x 200 mode selected.
void RunTitleSequence(Console& console);

}  // namespace zef
