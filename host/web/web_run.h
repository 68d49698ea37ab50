#pragma once

#include <optional>
#include <string>

#include "console/flight_log.h"
#include "console/program_end.h"
#include "host/script/recorder.h"
#include "replay/replay.h"

namespace zef {

// Plays `program` in the page, again and again: each run starts at the player's gesture (browsers
// allow sound only after one), machine time 0 and the audio clock together; when it ends its last
// screen stays until the next gesture. A player's run is recorded, to be shared as a replay link; a
// replay the page hands over (WatchNext) plays its recording's keys instead. Never returns.
int RunWeb(const ProgramBody& program);

// The player's latest run in the page: its recording as the recorder writes it, what the game's
// logbook told of it, and its trace when the page asked for one.
struct WebRun {
  std::string recording;
  FlightLog flight;
  std::string trace;
};
const WebRun& LatestWebRun();

// The next start of a program plays `replay`.
void WatchNext(Replay replay);

// The player's run to share as a replay link: the run going on when it stands at its debriefing, else
// the latest run; nothing when neither flew a flight.
struct RunToShare {
  std::string recording;
  std::optional<RunEnd> end;
};
std::optional<RunToShare> SharedRun();

}  // namespace zef
