#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine_time.h"

namespace zef {

// One command of a key script, applied at the machine time when the program next calls into the host.
struct ScriptCommand {
  enum class Kind { Press, Release, Wait, At, Idle, Snap };
  Kind kind = Kind::Idle;
  int line = 0;            // where it stands in the file
  std::uint16_t key = 0;   // Press, Release
  std::string bytes;       // Press: what the key queues
  Micros micros = 0;       // Wait: how long; At: until when
  std::string name;        // Snap
};

struct Script {
  std::optional<Micros> startTimeOfDay;
  std::optional<double> speed;
  std::vector<ScriptCommand> commands;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Reads a script: one command a line, `#` starting a comment line. Fills `error` and returns nothing
// for a line it cannot read.
std::optional<Script> ParseScript(std::string_view text, ScriptError& error);

// "HH:MM:SS.hh" as microseconds since midnight.
std::optional<Micros> ParseTimeOfDay(std::string_view text);

}  // namespace zef
