#include "debrief/debriefing.h"

namespace zef {

// FIXME: placeholder until the message screens land.
void RunDebriefing(Console& console, float Score, const std::string& PilotName) {
  (void)Score;
  (void)PilotName;
  console.EndProgram();
}

}  // namespace zef
