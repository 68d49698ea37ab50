#pragma once

#include <ostream>
#include <string_view>

#include "console/machine_time.h"

namespace zef {

// Writes a window session in the script format: the start time of day and the speed, then each key
// going down and up at its machine time, so that `zefpilot --script` replays the session exactly.
class Recorder {
 public:
  Recorder(std::ostream& out, Micros startTimeOfDay, double speed);

  // A key went down or came up at machine time `at`. `name` is as KeyStrokeByName reads it; `note`, when
  // given, says what was really pressed where `name` only stands in for it.
  void Key(Micros at, bool down, std::string_view name, std::string_view note = {});
  // The player made the emulated PC faster or slower at machine time `at`.
  void Speed(Micros at, double speed);
  // A line the replay passes over.
  void Comment(std::string_view text);

 private:
  void At(Micros at);

  std::ostream& m_out;
  Micros m_at = -1;
};

// "12:34:56.78", the form `start` takes.
std::string TimeOfDayText(Micros timeOfDay);
// Seconds with six decimals, the form `at` takes.
std::string SecondsText(Micros t);

}  // namespace zef
