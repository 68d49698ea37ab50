#pragma once

#include <string>

#include "console/flight_log.h"
#include "console/program_end.h"

namespace zef {

// Plays `program` in the page, again and again: each run starts at the player's gesture (browsers
// allow sound only after one), machine time 0 and the audio clock together; when it ends its last
// screen stays until the next gesture. A player's run is recorded, to be shared as a replay link; a
// replay the page hands over (ZefStartReplay) plays its recording's keys instead. Never returns.
int RunWeb(const ProgramBody& program);

// The player's latest run in the page: its recording as the recorder writes it, what the game's
// logbook told of it, and its trace when the page asked for one.
struct WebRun {
  std::string recording;
  FlightLog flight;
  std::string trace;
};
const WebRun& LatestWebRun();

}  // namespace zef
