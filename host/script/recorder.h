#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/machine_time.h"
#include "console/result.h"
#include "console/text_sink.h"

namespace zef {

// How a run ended: the machine time of the program's end and its exit status.
struct RunEnd {
  Micros at = 0;
  int status = 0;
  bool operator==(const RunEnd&) const = default;
};

// The status of a run whose keys ran out while the program waited for one with no time limit; also the
// end of a recording made while the program stood at such a wait, which its replay reaches there.
inline constexpr int kWaitingForAKey = 3;

// The names by which keys went down, so that each comes up by the name it went down by.
class HeldKeyNames {
 public:
  // The name of a press of PC key `key` queueing `bytes`, held from now on; nothing for a press no name makes.
  std::optional<std::string> Press(std::uint16_t key, std::string_view bytes);
  // The name `key` went down by, let go of now; nothing when no name holds it down.
  std::optional<std::string> Release(std::uint16_t key);

 private:
  std::multimap<std::uint16_t, std::string> m_held;
};

// Writes a session in the script format: the start time of day and the speed, then each key going down
// and up at its machine time, so that `zefpilot --script` replays the session exactly. Each line goes
// to every sink of `outs` at once, so that a recording cut off by a crash holds all but the end.
class Recorder {
 public:
  Recorder(std::vector<TextSink*> outs, Micros startTimeOfDay, double speed);

  // PC key `key` went down at machine time `at`, queueing `bytes`. `note`, when given, says what was
  // really pressed where this key only stands in for it. False when no script names the press: it is
  // then only a comment.
  bool Press(Micros at, std::uint16_t key, std::string_view bytes, std::string_view note = {});
  // PC key `key` came up at machine time `at`. False for a key no written press holds down.
  bool Release(Micros at, std::uint16_t key);
  // The player made the emulated PC faster or slower at machine time `at`.
  void Speed(Micros at, double speed);
  // An event as the console takes it (a quit is no key and is not written).
  void Record(const InputEvent& event, std::string_view note = {});
  // The program ended: a comment that RecordedEnd reads back, for a replay to check its own end by.
  void End(const RunEnd& end);
  // A line the replay passes over.
  void Comment(std::string_view text);

 private:
  void At(Micros at, std::string& lines);
  void Write(const std::string& lines);

  std::vector<TextSink*> m_outs;
  Micros m_at = -1;
  HeldKeyNames m_held;
};

// The name by which a script presses PC key `key` so that it queues `bytes`: KeyStrokeByName reads it
// back as that key and those bytes. Nothing for a press that no name makes.
std::optional<std::string> ScriptKeyName(std::uint16_t key, std::string_view bytes);

// The end that a recording's End comment states (the last, should it state several); nothing when it
// states none, as when the window was closed or the script is no recording.
std::optional<RunEnd> RecordedEnd(std::string_view script);

// Whether a replay that ended at `replayed` ended as its recording did; the message says how it differs.
Result<void> CheckEnd(const RunEnd& recorded, const RunEnd& replayed);

}  // namespace zef
