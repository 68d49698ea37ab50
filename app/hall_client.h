#pragma once

#include <string>

#include "app/command_line.h"
#include "console/machine_time.h"
#include "console/result.h"

namespace zef {

// Everyone's hall of fame (zefpilot-server) from the command line.

// Sends --send's flight (a link, or a file that holds a recording or a link) to the hall at --server and
// prints the place it was given, or the reason it was refused. Returns the exit status: 0 entered, 2
// refused (or no flight to send), 1 when the hall could not be reached or could not answer.
int SendToHall(const CommandLine& line);

// The start time of day of today's flight of the day, as the hall at `server` says.
Result<Micros> FlightOfTheDayStart(const std::string& server);

}  // namespace zef
