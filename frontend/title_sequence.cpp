#include "frontend/title_sequence.h"

namespace zef {

// FIXME: placeholder until the logo lands.
void RunTitleSequence(Console& console) {
  console.ClearScreen();
  console.SetScreenMode(ScreenMode::Graphics320x200);
}

}  // namespace zef
