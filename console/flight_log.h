#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zef {

// What the game's logbook told the host of a run: who signed in, and the score the flight was rated by
// (nothing until the debriefing). A run without a flight tells nothing.
struct FlightLog {
  std::string pilotName;
  std::string callsign;
  std::optional<float> score;

  void SignedIn(std::string_view pilot, std::string_view sign) {
    pilotName = pilot;
    callsign = sign;
  }
  bool operator==(const FlightLog&) const = default;
};

}  // namespace zef
