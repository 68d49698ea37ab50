/*
 * Plays the victory screen in a fixed order: the framed message, a sentence with the pilot's name,
 * then a flashing win line before FinishMessage takes over.
 */
#include "debrief/flashing_line.h"
#include "debrief/messages.h"

namespace zef {

void ShowVictoryMessage(Console& console, const std::string& PilotName) {
  ShowMessageFrame(console, {"MESSAGE TO ", PilotName, " FROM LORD MORAX TELUN:"},
                   {"You are one of the Empire's greatest pilots.",
                    "Your accomplishments are most impressive.  ",
                    "Which leads me to the only possible",
                    "conclusion--"});
  console.CountingPause(200);
  console.LocateCursor(10, 10);
  console.PrintText("You, ");
  console.PrintText(PilotName);
  console.PrintLine(", are talented in the Aether.");
  console.WaitKeyOrSeconds(1);

  // The win line flashes red, black, light red; the letters stand in columns 31 to 44.
  constexpr std::string_view kWinLine = "           Y O U   W O N!";
  // The text starts at column 20, and its eleven leading blanks put the first letter at 31.
  console.LocateCursor(12, 20);
  float Pass = 0;
  // Whole steps from 0 are exact in a float, so the count meets 12 after twelve passes.
  while (Pass != 12) {
    FlashPass(console, 12, 20, {{{4, kWinLine, 250}, {0, kWinLine, 300}, {12, kWinLine, 250}}});
    Pass += 1;
  }
  FinishMessage(console);
}

}  // namespace zef
