#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/flight_log.h"
#include "console/host.h"
#include "console/result.h"
#include "host/script/reader.h"

namespace zef {

// A headless run stops after an hour of machine time unless told otherwise: far more than a whole game.
inline constexpr Micros kDefaultMaxTime = 3600LL * 1'000'000;

// Writes the snap `name` of `screen` at machine time `at` (a run's files, outputs.h), or says why not.
using SnapWriter = std::function<Result<void>(const Screen& screen, Micros at, const std::string& name)>;

struct HeadlessOptions {
  Micros maxTime = kDefaultMaxTime;
  SnapWriter snap{};  // where snaps go; nothing is written without it
};

// The host for tests, CI and bug reports: no window, no sound device, virtual time. Machine time moves
// only as the program spends it or waits; a wait is jumped over at once. Keys come from a script.
class HeadlessHost final : public Host {
 public:
  HeadlessHost(Script script, HeadlessOptions options);

  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override;
  void ShowScreen(const Screen& screen, Micros) override { m_screen = &screen; }
  void QueueTone(const ToneSegment& tone) override { m_tones.push_back(tone); }
  void SilenceSpeaker(Micros time) override { SilenceTones(m_tones, time); }
  void PilotSignedIn(std::string_view pilotName, std::string_view callsign) override {
    m_flight.SignedIn(pilotName, callsign);
  }
  void FlightRated(float score) override { m_flight.score = score; }

  // What the game's logbook told of the run.
  const FlightLog& Flight() const { return m_flight; }

  // The speaker's output so far, as the tones actually sounded.
  const std::vector<ToneSegment>& Tones() const { return m_tones; }
  // Snapshots that failed to be written, with the reason.
  const std::vector<std::string>& Problems() const { return m_problems; }

 private:
  bool LetTimePass(Micros deadline) const;
  void Snap(const std::string& name, Micros at);

  Script m_script;
  HeadlessOptions m_options;
  std::size_t m_next = 0;
  Micros m_notBefore = 0;
  const Screen* m_screen = nullptr;
  std::vector<ToneSegment> m_tones;
  std::vector<std::string> m_problems;
  FlightLog m_flight;
};

}  // namespace zef
