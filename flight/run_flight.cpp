#include "flight/run_flight.h"

#include "flight/asteroid.h"
#include "flight/fighter.h"
#include "flight/main_loop.h"
#include "flight/status_line.h"
#include "flight/title_sequence.h"

namespace zef {

namespace {

// Columns 40 and 37 leave too little room on the 40-column grid, so the title and its rule land at
// column 1 of the rows below, and the prompts follow from row 5.
void SignIn(Console& console, FlightState& flight) {
  RunTitleSequence(console);
  console.ClearScreen();
  console.SetColor(2);
  console.LocateCursor(2, 40);
  console.PrintLine("ZEF Pilot");
  console.LocateCursor(3, 37);
  console.PrintLine("---------------");
  flight.PilotName = console.InputLine("Enter your name Pilot: ", false);
  console.PrintLine();
  flight.Callsign = console.InputLine("Enter your callsign: ", false);
  console.LogSignIn(flight.PilotName, flight.Callsign);
  console.ClearScreen();
  console.SetScreenMode(ScreenMode::Graphics320x200);
}

void SetUpField(Console& console, FlightState& flight) {
  flight.Fighter.X = 160;
  flight.Fighter.Y = 160;
  flight.Fighter.Radius = 5;
  SpawnAsteroid(console, flight.Asteroid);
  ShowStatusLine(console, flight.PilotName, flight.Score);
  DrawFighter(console, flight.Fighter, kFighterColour);
}

}  // namespace

void RunFlight(Console& console, FlightState& flight) {
  SignIn(console, flight);
  SetUpField(console, flight);
  RunMainLoop(console, flight);
}

}  // namespace zef
