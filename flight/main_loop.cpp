#include "flight/main_loop.h"

#include <cmath>
#include <string>

#include "debrief/debriefing.h"
#include "flight/asteroid.h"
#include "flight/edges.h"
#include "flight/fighter.h"
#include "flight/lasers.h"

namespace zef {

namespace {

// An arrow key comes as a zero byte and its scan code; a typed capital H is just "H".
const std::string kUpArrow{'\0', 'H'};
const std::string kDownArrow{'\0', 'P'};
const std::string kLeftArrow{'\0', 'K'};
const std::string kRightArrow{'\0', 'M'};
const std::string kSpaceBar{" "};

void ActOnKey(Console& console, FlightState& flight) {
  if (flight.Key == kUpArrow) {
    MoveUp(console, flight.Fighter, flight.PilotName, flight.Score);
  } else if (flight.Key == kDownArrow) {
    MoveDown(console, flight.Fighter, flight.PilotName, flight.Score);
  } else if (flight.Key == kLeftArrow) {
    MoveLeft(console, flight.Fighter, flight.PilotName, flight.Score);
  } else if (flight.Key == kRightArrow) {
    MoveRight(console, flight.Fighter, flight.PilotName, flight.Score);
  } else if (flight.Key == kSpaceBar) {
    FireLasers(console, flight.Fighter, flight.Score, flight.Asteroid, flight.PilotName);
  }
}

}  // namespace

void RunMainLoop(Console& console, FlightState& flight) {
  // No clock and no delay: the asteroid's speed is the chance of a step per pass.
  do {
    flight.Key = console.ReadKeyNoWait();
    ActOnKey(console, flight);
    CheckEdgesAndCollision(console, flight.Fighter, flight.Asteroid, flight.Score, flight.PilotName);
    flight.Roll = std::floor(console.Random() * 300.0f);
    if (flight.Roll > 270) StepAsteroid(console, flight.Asteroid);
  } while (flight.Score != 2000);
  RunDebriefing(console, flight.Score, flight.PilotName);
}

}  // namespace zef
