#pragma once

#include <string>

namespace zef::testing {

// The recording of the whole program's run on `scriptText`, as a window run writes one: each key at
// the machine time the program took it, then the program's end.
std::string RecordingOf(const std::string& scriptText);

// The lines of a script that are not comments.
std::string CommandLines(const std::string& scriptText);

}  // namespace zef::testing
