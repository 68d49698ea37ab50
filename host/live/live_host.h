#pragma once

#include <optional>
#include <string_view>

#include "console/flight_log.h"
#include "console/host.h"
#include "host/live/live_wait.h"
#include "host/live/pacer.h"
#include "host/script/recorder.h"

namespace zef {

// The program's host in real time, free of any platform, which the window's host and the page's are:
// machine time paced against the wall clock (a few milliseconds ahead at most, no burst after a stall),
// each input event stamped with the machine time of its moment and never before the last, a pause in
// which the PC stands still, the quit, a replay's keys at their own machine times, the recording of the
// keys the program took, and the game's logbook. A platform adds only its own way to wait, and carries
// screens and tones out.
class LiveHost : public Host {
 public:
  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override;
  void PilotSignedIn(std::string_view pilotName, std::string_view callsign) override {
    m_flight.SignedIn(pilotName, callsign);
  }
  void FlightRated(float score) override { m_flight.score = score; }

  // What the game's logbook told of the run; read once the program has ended.
  const FlightLog& Flight() const { return m_flight; }

 protected:
  // `recorder` may be null. Machine time 0 is due at `start`. With `replay`, a host in virtual time (the
  // headless host on a recording), its events are the program's, each at its own machine time, and the
  // platform brings only the quit and the pause.
  LiveHost(WallTime start, Recorder* recorder, Host* replay) : m_recorder(recorder), m_replay(replay), m_pacer(start) {}

  // The wall time at which machine time `m` is due.
  WallTime WallAt(Micros m) const { return m_pacer.WallAt(m); }
  // Whether the program's keys come from a replay.
  bool Replaying() const { return m_replay != nullptr; }

 private:
  // The platform's way to wait: until the wall clock reaches `wait.until`, or what the player does
  // (a key, the quit, a pause) comes first.
  virtual NextInput Await(const LiveWait& wait) = 0;
  // The PC stands still at machine time `at` until the pause ends: its wall time, or nothing on a quit.
  virtual std::optional<WallTime> AwaitResume(Micros at) = 0;

  // The wait from `now` to `end` as the wall clock times it.
  LiveWait Waiting(Micros now, Micros end) const;
  // Gives the event its machine time, up to `deadline`, and writes it to the recording.
  void Stamp(const NextInput& from, Micros deadline, InputEvent& event);

  Recorder* m_recorder;
  Host* m_replay;
  std::optional<InputEvent> m_replayed;  // the replay's next event, due when machine time reaches it
  Pacer m_pacer;
  Micros m_floor = 0;                // no event may be stamped earlier: the last stamp, the end of the last pause
  Micros m_quiet = -1;               // the latest machine time by which the program was told nothing had come
  std::optional<NextInput> m_early;  // an event that came at a look at that very moment
  FlightLog m_flight;
};

}  // namespace zef
