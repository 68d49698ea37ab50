#pragma once

#include <string>

#include "console/console.h"

namespace zef {

// The top line of the field in blue: the name, "   Score:" and the score. It is written over the old
// line, never cleared first; the console's printing rule carries a long name onto the next rows.
void ShowStatusLine(Console& console, const std::string& PilotName, float Score);

}  // namespace zef
