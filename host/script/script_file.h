#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/result.h"

namespace zef {

// The most a --script file may hold. The reader takes at most two million commands; 16 MiB is some
// eight bytes for each of them, and seven times the largest script the tests write (a hundred thousand
// wrong menu entries, 2.2 MB).
inline constexpr std::size_t kMaxScriptFileBytes = 16 * 1024 * 1024;

// The whole text of the file at `path`, refused when it holds more than `maxBytes`: a regular file by
// its size before anything is read, anything else (a pipe, a device) once `maxBytes` have come. The
// messages name the file as "the `kind` PATH" ("the script keys.zs").
Result<std::string> ReadFileWithin(const std::string& path, std::size_t maxBytes, std::string_view kind);

// The text of a script file, at most kMaxScriptFileBytes.
Result<std::string> ReadScriptFile(const std::string& path);

}  // namespace zef
