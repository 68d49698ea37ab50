/*
 * Prints name and score as one run of text from the top left corner.
 */
#include "flight/status_line.h"

namespace zef {

void ShowStatusLine(Console& console, const std::string& PilotName, float Score) {
  console.SetColor(1);
  console.LocateCursor(1, 1);
  console.PrintText(PilotName);
  console.PrintText("   Score:");
  console.PrintNumber(Score);
}

}  // namespace zef
