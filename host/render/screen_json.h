#pragma once

#include <string>

#include "console/machine_time.h"
#include "console/screen.h"

namespace zef {

// The screen as JSON: the mode, the time, the cursor, the border and, in the text mode, the characters
// and their colours row by row.
std::string ScreenJson(const Screen& screen, Micros at);

}  // namespace zef
