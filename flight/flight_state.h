#pragma once

#include <string>

namespace zef {

// What lives as long as the program: the score and the pilot's name, which the debriefing reads.
struct PilotRecord {
  float Score = 0;
  std::string PilotName;
};

// A ship on the 320 x 200 field: its centre and radius in pixels, always whole numbers.
struct Ship {
  float X = 0;
  float Y = 0;
  float Radius = 0;
};

// One flight. Score and PilotName are the program's own; the rest starts fresh from the menu.
struct FlightState {
  float& Score;
  std::string& PilotName;
  std::string Callsign{};
  Ship Fighter{};
  Ship Asteroid{};
  std::string Key{};
  float Roll = 0;
};

}  // namespace zef
