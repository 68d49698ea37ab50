#pragma once

#include <filesystem>
#include <string>

#include "console/machine_time.h"
#include "console/result.h"
#include "console/screen.h"

namespace zef {

// The files a headless run leaves behind for tests and bug reports.

// NAME.png and NAME.json in `dir`: the screen at machine time `at`. In a graphics mode the PNG holds the
// palette indices themselves; in the text mode it is the picture the VGA shows.
Result<void> WriteScreenFiles(const Screen& screen, Micros at, const std::filesystem::path& dir,
                              const std::string& name);

}  // namespace zef
