#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/machine_time.h"

namespace zef {

// Writes a session in the script format: the start time of day and the speed, then each key going down
// and up at its machine time, so that `zefpilot --script` replays the session exactly.
class Recorder {
 public:
  Recorder(std::ostream& out, Micros startTimeOfDay, double speed);

  // PC key `key` went down at machine time `at`, queueing `bytes`. `note`, when given, says what was
  // really pressed where this key only stands in for it.
  void Press(Micros at, std::uint16_t key, std::string_view bytes, std::string_view note = {});
  // PC key `key` came up at machine time `at`.
  void Release(Micros at, std::uint16_t key);
  // The player made the emulated PC faster or slower at machine time `at`.
  void Speed(Micros at, double speed);
  // A line the replay passes over.
  void Comment(std::string_view text);

 private:
  void At(Micros at);

  std::ostream& m_out;
  Micros m_at = -1;
  std::multimap<std::uint16_t, std::string> m_held;  // the names the keys down were written with
};

// The name by which a script presses PC key `key` so that it queues `bytes`: KeyStrokeByName reads it
// back as that key and those bytes. Nothing for a press that no name makes.
std::optional<std::string> ScriptKeyName(std::uint16_t key, std::string_view bytes);

}  // namespace zef
