#include "debrief/debriefing.h"

#include "debrief/messages.h"

namespace zef {

void RunDebriefing(Console& console, float Score, const std::string& PilotName) {
  if (Score >= 2000) {
    ShowVictoryMessage(console, PilotName);
  } else if (Score >= 1500) {
    ShowWingCommanderMessage(console, PilotName);
  } else if (Score >= 1000) {
    ShowAceMessage(console, PilotName);
  } else if (Score >= 750) {
    ShowLieutenantMessage(console, PilotName);
  } else if (Score >= 500) {
    ShowRecoveryMessage(console);
  } else if (Score >= 250) {
    ShowLuckyMessage(console);
  } else {
    ShowDisgraceMessage(console);
  }
}

}  // namespace zef
