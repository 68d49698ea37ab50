#pragma once

#include <string_view>

namespace zef {

// The seven ratings of a flight by its score, from the best, each announced by its own message screen.
enum class Rating { Victory, WingCommander, Ace, Lieutenant, Recovery, Lucky, Disgrace };

// The rating of `Score`: the first of 2000, 1500, 1000, 750, 500 and 250 that it reaches, else disgrace.
Rating RateScore(float Score);

// What the rating makes of the pilot, in a few words for a list of flights.
std::string_view RankName(Rating rating);

}  // namespace zef
