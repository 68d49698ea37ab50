#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/machine_time.h"
#include "console/result.h"

namespace zef {

// One command of a key script, applied at the machine time when the program next calls into the host.
// Kept small: a long script holds hundreds of thousands of them.
struct ScriptCommand {
  enum class Kind : std::uint8_t { Press, Release, Wait, At, Idle, Snap, Speed };
  Kind kind = Kind::Idle;
  std::uint8_t byteCount = 0;  // Press: how many bytes the key queues (0, 1 or 2)
  std::array<char, 2> bytes{};
  std::uint16_t key = 0;   // Press, Release
  int line = 0;            // where it stands in the file
  std::uint32_t snap = 0;  // Snap: the index of its name in Script::snapNames
  Micros micros = 0;       // Wait: how long; At: until when
  double speed = 1.0;      // Speed: the emulated PC's new speed

  std::string_view Bytes() const { return {bytes.data(), byteCount}; }
};

// The latest `at` and the longest `wait` a script may hold: a million seconds, some eleven days.
inline constexpr Micros kMaxScriptMicros = 1'000'000LL * 1'000'000;

struct Script {
  std::optional<Micros> startTimeOfDay;
  std::optional<double> speed;
  std::vector<ScriptCommand> commands;
  std::vector<std::string> snapNames;
};

// Reads a script: one command a line, `#` starting a comment line. A line it cannot read fails with
// "SOURCE:LINE: what is wrong".
Result<Script> ParseScript(std::string_view text, std::string_view source);

// The console's options for a run of `script`: its start and speed where it states them, else those of
// `defaults`.
ConsoleOptions ScriptOptions(const Script& script, ConsoleOptions defaults);

}  // namespace zef
