#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/result.h"
#include "console/screen.h"

namespace zef {

// The files a headless run leaves behind for tests and bug reports.

// NAME.png and NAME.json in `dir`: the screen at machine time `at`. In a graphics mode the PNG holds the
// palette indices themselves; in the text mode it is the picture the VGA shows.
Result<void> WriteScreenFiles(const Screen& screen, Micros at, const std::filesystem::path& dir,
                              const std::string& name);

// The speaker from machine time 0 to `end`: a square wave for each tone, silence between, 48 kHz,
// 16-bit, mono.
Result<void> WriteAudioWav(const std::vector<ToneSegment>& tones, Micros end, const std::filesystem::path& path);

}  // namespace zef
