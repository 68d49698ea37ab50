#pragma once

#include "console/console.h"
#include "frontend/tail_call.h"

namespace zef {

// The instructions on the text screen until a key is pressed; that key, still waiting, is the first
// keystroke of the menu that follows.
TailCall ShowInstructions(Console& console);

}  // namespace zef
