#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/machine_time.h"

namespace zef {

struct CommandLine {
  std::optional<std::string> script;  // run headless with keys from this file
  std::optional<std::string> outDir;
  std::optional<std::string> record;  // window runs: write the keys as a script
  Micros startTimeOfDay = 12LL * 3600 * 1'000'000;
  bool startTimeGiven = false;
  Micros maxTime = 3600LL * 1'000'000;
  double speed = 1.0;
  bool speedGiven = false;
  int scale = 0;  // 0: about three times 320 x 240
  bool fullscreen = false;
  bool integerScale = false;
  int volume = 50;
  bool mute = false;
  bool help = false;
  bool version = false;
};

// Reads the arguments (without the program name). Fills `error` and returns nothing when they make no sense.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* UsageText();

}  // namespace zef
