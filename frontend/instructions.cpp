#include "frontend/instructions.h"

#include <array>

namespace zef {

namespace {

struct PlacedLine {
  int row;
  const char* text;
};

// Hand-justified to 24 columns; the runs of blanks are part of the texts.
constexpr std::array<PlacedLine, 15> kLines = {{
    {6, "------------------------"},
    {7, "You are an Imperial  ZEF"},
    {8, "starfighter pilot.   You"},
    {9, "must clear  the asteroid"},
    {10, "field  so  an   Imperial"},
    {11, "Battle Carrier can enter"},
    {12, "a battle zone."},
    {14, "You move your ZEF  using"},
    {15, "the  arrow  keys.   They"},
    {16, "are next  to  the  shift"},
    {17, "key.  The UP arrow moves"},
    {18, "you up, DOWN arrow moves"},
    {19, "you down,  etc.  To fire"},
    {20, "your  lasers  press  the"},
    {21, "SPACEBAR key."},
}};

}  // namespace

TailCall ShowInstructions(Console& console) {
  console.ClearScreen();
  console.LocateCursor(5, 35);
  console.SetColor(1, 0, 0);
  console.PrintLine("ZEF Pilot Instructions");
  for (const PlacedLine& line : kLines) {
    console.LocateCursor(line.row, 34);
    console.PrintLine(line.text);
  }
  console.LocateCursor(24, 33);
  console.SetColor(23, 0, 0);
  // Ending this line on row 24 scrolls the whole screen up by one row.
  console.PrintLine("Press any key to continue!");
  console.WaitKeyOrSeconds(0);
  return TailCall::RunMainMenu;
}

}  // namespace zef
