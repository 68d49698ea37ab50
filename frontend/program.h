#pragma once

#include "console/console.h"

namespace zef {

// The program: clear the screen, then the main menu, which leads to everything else.
void RunProgram(Console& console);

}  // namespace zef
