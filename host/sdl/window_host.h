#pragma once

#include <optional>

#include "console/host.h"
#include "host/script/flight_log.h"
#include "host/script/recorder.h"
#include "host/sdl/exchange.h"
#include "host/live/pacer.h"
#include "host/sdl/speaker_output.h"
#include "host/live/tone_timeline.h"

namespace zef {

// The program thread's side of the window: paces machine time against the wall clock, takes the
// window's input from the exchange, hands screens and tones over. Nothing here touches SDL.
class WindowHost final : public Host {
 public:
  // `recorder` may be null. Machine time 0 is due at `start`. With `replay`, a host in virtual time (the
  // headless host on a recording), its events are the program's, each at its own machine time, and the
  // exchange brings only the quit and the pause.
  WindowHost(Exchange& exchange, ToneTimeline& timeline, SoundHorizon& horizon, Recorder* recorder, WallTime start,
             Host* replay = nullptr);

  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override;
  void ShowScreen(const Screen& screen, Micros time) override;
  void QueueTone(const ToneSegment& tone) override { m_timeline.Add(tone); }
  void SilenceSpeaker(Micros time) override { m_timeline.Silence(time); }
  // The window shows the pad's on-screen keyboard meanwhile.
  void ReadingLine(bool reading) override { m_exchange.SetReadingLine(reading); }
  void PilotSignedIn(std::string_view pilotName, std::string_view callsign) override {
    m_flight.SignedIn(pilotName, callsign);
  }
  void FlightRated(float score) override { m_flight.score = score; }

  // What the game's logbook told of the run; read once the program has ended.
  const FlightLog& Flight() const { return m_flight; }

 private:
  // Gives the event its machine time, from `now` to `deadline`, and writes it to the recording.
  void Stamp(const WallEvent& from, Micros deadline, InputEvent& event);

  Exchange& m_exchange;
  ToneTimeline& m_timeline;
  SoundHorizon& m_horizon;
  Recorder* m_recorder;
  Host* m_replay;
  std::optional<InputEvent> m_replayed;  // the replay's next event, due when machine time reaches it
  Pacer m_pacer;
  Micros m_floor = 0;  // no event may be stamped earlier: the last stamp, the end of the last pause
  Micros m_quiet = -1;  // the latest machine time by which the program was told nothing had come
  std::optional<WallEvent> m_early;  // an event that came at a look at that very moment
  Screen m_staged;
  FlightLog m_flight;
};

}  // namespace zef
