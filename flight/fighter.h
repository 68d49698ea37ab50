#pragma once

#include <string>

#include "console/console.h"
#include "flight/flight_state.h"

namespace zef {

inline constexpr int kFighterColour = 27;  // the grey of the fighter; also the border of the laser's wipe
inline constexpr int kBackground = 0;      // drawing in it erases

// FighterShape at (Fighter.X, Fighter.Y): the hull, the right and left struts, the left and right wings.
void DrawFighter(Console& console, const Ship& Fighter, int colour);

// One step of the fighter: erase it, move it, write the status line, draw it again. No limits are
// tested here; the edge limits that follow in the same pass bring it back.
void MoveUp(Console& console, Ship& Fighter, const std::string& PilotName, float Score);
void MoveDown(Console& console, Ship& Fighter, const std::string& PilotName, float Score);
void MoveLeft(Console& console, Ship& Fighter, const std::string& PilotName, float Score);
void MoveRight(Console& console, Ship& Fighter, const std::string& PilotName, float Score);

}  // namespace zef
