/*
 * Prints the phases over one another at one place, so the last phase's text is what stays on the
 * screen.
 */
#include "debrief/flashing_line.h"

namespace zef {

void FlashPass(Console& console, int row, int column, const std::array<FlashPhase, 3>& phases) {
  for (const FlashPhase& phase : phases) {
    console.LocateCursor(row, column);
    console.SetColor(phase.colour);
    console.PrintLine(phase.text);
    console.CountingPause(phase.pause);
  }
}

}  // namespace zef
