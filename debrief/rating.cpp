/*
 * Turns a score into one of seven ratings, and a rating into its phrase.
 */
#include "debrief/rating.h"

namespace zef {

Rating RateScore(float Score) {
  // The highest limit is tested first, so no test needs an upper bound: 1200 fails 2000 and 1500
  // and stops at Ace. A negative score falls through to Disgrace.
  if (Score >= 2000) return Rating::Victory;
  if (Score >= 1500) return Rating::WingCommander;
  if (Score >= 1000) return Rating::Ace;
  if (Score >= 750) return Rating::Lieutenant;
  if (Score >= 500) return Rating::Recovery;
  if (Score >= 250) return Rating::Lucky;
  return Rating::Disgrace;
}

std::string_view RankName(Rating rating) {
  switch (rating) {
    case Rating::Victory: return "Praised by the warlord";
    case Rating::WingCommander: return "Wing Commander";
    case Rating::Ace: return "Ace";
    case Rating::Lieutenant: return "Lieutenant";
    case Rating::Recovery: return "Sent to advanced training";
    case Rating::Lucky: return "Saved by the ejection seat";
    case Rating::Disgrace: return "Disgraced";
  }
  return "";
}

}  // namespace zef
