/*
 * Draws the fighter and moves it by fixed steps. The four direction methods differ only in the
 * offset they give Move, which erases, shifts and redraws through DrawFighter.
 */
#include "flight/fighter.h"

#include "flight/status_line.h"

namespace zef {

namespace {

// The steps are uneven on purpose: 10 up but 7 down, 8 to either side.
void Move(Console& console, Ship& Fighter, float dx, float dy, const std::string& PilotName, float Score) {
  // The erase must come before the shift, because it repaints the shape at the coordinates still
  // stored.
  DrawFighter(console, Fighter, kBackground);
  Fighter.X = Fighter.X + dx;
  Fighter.Y = Fighter.Y + dy;
  // Written between erase and redraw, so a fighter reaching the top row is drawn over the text.
  ShowStatusLine(console, PilotName, Score);
  DrawFighter(console, Fighter, kFighterColour);
}

}  // namespace

void DrawFighter(Console& console, const Ship& Fighter, int colour) {
  const float X = Fighter.X;
  const float Y = Fighter.Y;
  console.DrawCircle(X, Y, Fighter.Radius, colour);
  // The struts start 5 pixels out, where a hull of radius 5 ends. At (160, 160) the right one runs
  // from 165 to 170, and its wing covers rows 150 to 170.
  console.DrawLine(X + 5, Y, X + 10, Y, colour);
  console.DrawLine(X - 5, Y, X - 10, Y, colour);
  console.DrawLine(X - 10, Y + 10, X - 10, Y - 10, colour);
  console.DrawLine(X + 10, Y + 10, X + 10, Y - 10, colour);
}

void MoveUp(Console& console, Ship& Fighter, const std::string& PilotName, float Score) {
  Move(console, Fighter, 0, -10, PilotName, Score);
}

void MoveDown(Console& console, Ship& Fighter, const std::string& PilotName, float Score) {
  Move(console, Fighter, 0, 7, PilotName, Score);
}

void MoveLeft(Console& console, Ship& Fighter, const std::string& PilotName, float Score) {
  Move(console, Fighter, -8, 0, PilotName, Score);
}

void MoveRight(Console& console, Ship& Fighter, const std::string& PilotName, float Score) {
  Move(console, Fighter, 8, 0, PilotName, Score);
}

}  // namespace zef
