#pragma once

#include "console/console.h"

namespace zef {

// The credits in three screens and the flashing closing line, then the end of the program; Esc as the
// oldest waiting key skips them.
[[noreturn]] void RunCredits(Console& console);

}  // namespace zef
