/*
 * Logs the score, then picks the message screen by its rating. Message screens run on into the
 * credits and do not return, so the breaks in the switch are not reached after one.
 */
#include "debrief/debriefing.h"

#include "debrief/messages.h"
#include "debrief/rating.h"

namespace zef {

void RunDebriefing(Console& console, float Score, const std::string& PilotName) {
  console.LogRating(Score);
  switch (RateScore(Score)) {
    case Rating::Victory: ShowVictoryMessage(console, PilotName); break;
    case Rating::WingCommander: ShowWingCommanderMessage(console, PilotName); break;
    case Rating::Ace: ShowAceMessage(console, PilotName); break;
    case Rating::Lieutenant: ShowLieutenantMessage(console, PilotName); break;
    case Rating::Recovery: ShowRecoveryMessage(console); break;
    case Rating::Lucky: ShowLuckyMessage(console); break;
    case Rating::Disgrace: break;
  }
  // Disgrace arrives here by its bare break; the call is [[noreturn]], as this function must be.
  ShowDisgraceMessage(console);
}

}  // namespace zef
