#include "flight/title_sequence.h"

#include <string>

namespace zef {

void RunTitleSequence(Console& console) {
  console.ClearScreen();
  console.SetScreenMode(ScreenMode::Graphics320x200);

  // The Z, the E and the F, each one closed outline standing on the line through the pen.
  std::string LogoDrawing = "c14bl20l40u20r10u10r10u10l20u10r40d20l10d10l10d10r20d10";
  LogoDrawing += "br40l30u50r30d10l20d10r10d10l10d10r20d10";
  LogoDrawing += "br20l10u50r30d10l20d10r10d10l10d20";

  float LogoScale = 20;
  while (LogoScale >= 1) {
    console.ClearScreen();  // also puts the pen back at the centre
    std::string frame = "s";
    frame += console.NumberToText(LogoScale);
    frame += LogoDrawing;
    console.DrawTurtle(frame);
    console.CountingPause(375);
    if (console.ReadKeyNoWait() == "\x1b") break;
    LogoScale -= 1;
  }
}

}  // namespace zef
