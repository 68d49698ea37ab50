#pragma once

#include <string_view>

#include "console/machine_time.h"

namespace zef {

// The flight of the day: on each day (UTC) one start time of day for every player, so that everyone
// meets the same asteroids (the start time seeds them). A flight sent on that day that starts at that
// time ranks on the day's board.
//
// The start time is derived from the day's text alone, the same on every server and in every page: the
// first four bytes of SHA-256 of the ten ASCII characters "YYYY-MM-DD", read as a big-endian number,
// modulo 8 640 000, is the time in hundredths of a second after midnight.
Micros ChallengeStart(std::string_view day);

}  // namespace zef
