/*
 * Replays a flight from its link on a headless host and accepts it only if it reaches a rating
 * within the limits and ends as recorded. The link is decoded to a recording, parsed to a replay
 * and encoded afresh before the run uses up the script. A wrapper around the headless host passes
 * each call on while it meters processor time and writes the flight down as bytes. The verdict
 * then comes from the wrapper's flag, the logged score and the recorded end, in that order.
 */
#include "records/flight_check.h"

#include <time.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>

#include "console/console.h"
#include "console/cp437.h"
#include "console/program_end.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

namespace zef {

namespace {

// Time this thread spends waiting, or that other threads use, does not count.
double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Low byte first on whatever machine, so the bytes compare equal everywhere: 0x0102 in size 2
// becomes 02 01.
void AppendNumber(std::string& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The headless host, watched: the processor time the replay spends, checked every few calls into the
// host (every drawing and every read of the keyboard calls in), and the key events the flight took
// before its rating, written down in one form.
class CheckingHost final : public Host {
 public:
  // The deadline is a point on the constructing thread's own clock, so the replay must run on that
  // same thread.
  CheckingHost(HeadlessHost& host, double cpuSeconds, const ConsoleOptions& options)
      : m_host(host), m_deadline(ThreadCpuSeconds() + cpuSeconds) {
    m_flightBytes = "ZEF Pilot flight 1\n";
    AppendNumber(m_flightBytes, static_cast<std::uint64_t>(options.startTimeOfDay), 8);
    AppendNumber(m_flightBytes, std::bit_cast<std::uint64_t>(options.speed), 8);
  }

  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override {
    Spend();
    if (!m_host.WaitForInput(now, deadline, event)) return false;
    // Only events the headless host really delivered are written, and none after the rating: keys
    // pressed at the debriefing do not make another flight.
    if (!m_rated) Write(event);
    return true;
  }
  void ShowScreen(const Screen& screen, Micros at) override {
    Spend();
    m_host.ShowScreen(screen, at);
  }
  void QueueTone(const ToneSegment& tone) override { m_host.QueueTone(tone); }
  void SilenceSpeaker(Micros at) override { m_host.SilenceSpeaker(at); }
  void PilotSignedIn(std::string_view pilotName, std::string_view callsign) override {
    m_host.PilotSignedIn(pilotName, callsign);
  }
  void FlightRated(float score) override {
    m_host.FlightRated(score);
    m_rated = true;
  }

  bool OverSpent() const { return m_overSpent; }
  const std::string& FlightBytes() const { return m_flightBytes; }

 private:
  static constexpr int kCallsBetweenLooks = 32;

  void Spend() {
    // The clock is read at calls 32, 64 and so on, to keep its cost low; a replay can overrun by
    // up to 31 calls.
    if (++m_calls % kCallsBetweenLooks != 0 || ThreadCpuSeconds() <= m_deadline) return;
    // Set before the throw, so that CheckFlight knows the reason without relying on the end's
    // status.
    m_overSpent = true;
    throw ProgramEnd{1, "the check ran out of processor time"};
  }

  void Write(const InputEvent& event) {
    m_flightBytes += static_cast<char>(event.kind);
    AppendNumber(m_flightBytes, static_cast<std::uint64_t>(event.at), 8);
    AppendNumber(m_flightBytes, event.key, 2);
    // The length goes ahead of the bytes, so that their end cannot be confused with the next
    // event's start.
    AppendNumber(m_flightBytes, event.bytes.size(), 1);
    m_flightBytes += event.bytes;
    if (event.kind == InputEvent::Kind::Speed)
      AppendNumber(m_flightBytes, std::bit_cast<std::uint64_t>(event.speed), 8);
  }

  HeadlessHost& m_host;
  double m_deadline;
  long m_calls = 0;
  bool m_overSpent = false;
  bool m_rated = false;
  std::string m_flightBytes;
};

// The status of a headless run whose machine time ran out, as --max-time's.
constexpr int kMachineTimeRanOut = 4;

std::string Seconds(double seconds) {
  std::ostringstream text;
  text << std::setprecision(3) << seconds;
  return text.str();
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlank = " \t\r\n";
  while (!s.empty() && kBlank.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  while (!s.empty() && kBlank.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

}  // namespace

Result<CheckedFlight> CheckFlight(std::string_view link, const CheckLimits& limits) {
  const Result<std::string> recording = ReadReplayLink(Trim(link));
  if (!recording) return Failure{recording.Error()};
  Result<Replay> replay = ReplayOfRecording(*recording, "replay link");
  if (!replay) return Failure{replay.Error()};
  const std::optional<RunEnd> recorded = replay->end;
  // Needs the script whole, as ScriptOptions does below: the headless host then takes it by move.
  Result<std::string> fragment = MakeReplayLink(replay->script, recorded);
  if (!fragment) return Failure{fragment.Error()};

  const ConsoleOptions options = ScriptOptions(replay->script, {});
  HeadlessHost headless(std::move(replay->script), {limits.maxMachineTime});
  CheckingHost host(headless, limits.cpuSeconds, options);
  Console console(host, options);
  const ProgramEnd end = RunToEnd(console, RunProgram);

  // Asked first, because a run cut short may also lack a score or end differently, and those
  // messages would mislead.
  if (host.OverSpent()) {
    return Failure{"its replay took more than the " + Seconds(limits.cpuSeconds) +
                   " s of processor time a check may take"};
  }
  const FlightLog& flown = headless.Flight();
  if (!flown.score) {
    if (end.status == kMachineTimeRanOut) {
      return Failure{"its replay ran past " + Seconds(static_cast<double>(limits.maxMachineTime) / 1e6) +
                     " s of machine time, more than a whole game, without reaching the debriefing"};
    }
    return Failure{"its recording flies no flight to the debriefing"};
  }
  // A recording without an end has nothing to compare; its rating is enough.
  if (recorded) {
    if (const Result<void> same = CheckEnd(*recorded, {console.Now(), end.status}); !same) {
      return Failure{"its replay does not end as its recording says: " + same.Error()};
    }
  }
  // The score is rounded to the nearest whole number, halves away from zero: 87.5 gives 88.
  return CheckedFlight{
      Cp437ToUtf8(flown.pilotName), Cp437ToUtf8(flown.callsign), static_cast<int>(std::lround(*flown.score)),
      options.startTimeOfDay,       host.FlightBytes(),          std::move(*fragment)};
}

}  // namespace zef
