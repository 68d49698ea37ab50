#pragma once

#include <functional>

#include "console/console.h"

namespace zef {

using WebProgram = std::function<void(Console&)>;

// Plays `program` in the page, again and again: each run starts at the player's gesture (browsers
// allow sound only after one), machine time 0 and the audio clock together; when it ends its last
// screen stays until the next gesture. Never returns.
int RunWeb(const WebProgram& program);

}  // namespace zef
