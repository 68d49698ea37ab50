/*
 * Draws the menu panel, reads one number and turns it into the next action. The instructions and a
 * repeated menu are handed back as a TailCall for the caller's loop, while a flight is started
 * from here and does not come back. The pilot record outlives each menu, so its score and name
 * carry over.
 */
#include "frontend/main_menu.h"

#include <array>
#include <string>

#include "flight/run_flight.h"

namespace zef {

namespace {

// The panel's eleven rows in code page 437: a double frame around a single one.
std::array<std::string, 11> PanelRows() {
  // Each row must be 25 characters wide for the frames to line up: 1 + 23 + 1 for the outer rows,
  // 2 + 21 + 2 for the inner ones.
  const std::string outerTop = "\xC9" + std::string(23, '\xCD') + "\xBB";
  const std::string outerBlank = "\xBA" + std::string(23, ' ') + "\xBA";
  const std::string innerTop = "\xBA\xDA" + std::string(21, '\xC4') + "\xBF\xBA";
  const std::string innerBlank = "\xBA\xB3" + std::string(21, ' ') + "\xB3\xBA";
  const std::string innerBottom = "\xBA\xC0" + std::string(21, '\xC4') + "\xD9\xBA";
  const std::string outerBottom = "\xC8" + std::string(23, '\xCD') + "\xBC";
  return {outerTop,   outerBlank, innerTop,    innerBlank, innerBlank, innerBlank,
          innerBlank, innerBlank, innerBottom, outerBlank, outerBottom};
}

void Farewell(Console& console) {
  console.ClearScreen();
  console.SetColor(4);
  console.LocateCursor(3, 10);
  console.PrintLine("Please play ZEF Pilot again!");
  console.SetColor(23);
  console.EndProgram();
}

}  // namespace

TailCall RunMainMenu(Console& console, PilotRecord& pilot) {
  float MenuChoice = 0;

  console.ClearScreen();
  console.SetColor(0, 1, 1);
  const std::array<std::string, 11> panel = PanelRows();
  // Screen rows 5 to 15 map to panel indices 0 to 10. The texts below start at column 37, just
  // inside both frames, which take columns 35 and 36.
  for (int row = 5; row <= 15; ++row) {
    console.LocateCursor(row, 35);
    console.PrintLine(panel[static_cast<std::size_t>(row - 5)]);
  }
  console.SetColor(9);
  console.LocateCursor(6, 37);
  console.PrintLine("|-0-| ZEF Pilot |-0-|");
  console.SetColor(3);
  console.LocateCursor(8, 37);
  console.PrintLine("1 - Begin Game");
  console.LocateCursor(10, 37);
  console.PrintLine("2 - Game Instructions");
  console.LocateCursor(12, 37);
  console.PrintLine("0 - Quit Game");
  console.LocateCursor(14, 37);
  console.SetColor(9);
  console.PrintLine("|-0-|   |-0-|   |-0-|");
  console.LocateCursor(1, 1, 0);
  // Black on black: the entry, its question mark and any complaint stay invisible.
  console.SetColor(0, 0, 0);
  MenuChoice = console.InputNumber("", true);

  if (MenuChoice == 1) {
    // The flight holds references to the pilot's score and name, so points won in the air land
    // directly in the record.
    FlightState flight{pilot.Score, pilot.PilotName};
    RunFlight(console, flight);
  } else if (MenuChoice == 2) {
    return TailCall::ShowInstructions;
  } else if (MenuChoice == 0) {
    Farewell(console);
  }
  // The comparisons are exact, so an entry such as 1.5 also ends here and shows the menu again.
  return TailCall::RunMainMenu;
}

}  // namespace zef
