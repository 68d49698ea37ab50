#pragma once

#include <string>

#include "console/result.h"

namespace zef {

// The text of a script file; fails with a message that names the file.
Result<std::string> ReadScriptFile(const std::string& path);

}  // namespace zef
