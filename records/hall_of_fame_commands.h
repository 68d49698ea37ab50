#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/flight_log.h"

namespace zef {

// What the window and the command line do with the window's hall of fame (hall_of_fame_file.h).

// The window's run that `recording` holds (a recording written whole), flown at `when`, enters the hall
// when its flight is among the best. Says on stderr what stopped it; the player's run is over either way.
void EnterWindowFlight(const FlightLog& flight, const std::filesystem::path& recording, std::time_t when);

// --hall-of-fame: lists the hall on the standard output, each flight with its replay link on the page
// at `pageAddress`, once its recording has played to what it claims; a flight that does not is refused
// on the standard error, with why. Returns the exit status: 2 for a hall that is no hall or holds a
// refused flight.
int ListHallOfFame(std::string_view pageAddress);

// --hall-of-fame --import FILE: merges the hall the page exported into FILE into the window's, each
// flight checked as the page checks it, and says what entered, what was refused and why, and what was
// given twice. Returns the exit status: 2 for a file that is no hall or holds a refused flight, 1 when
// the hall could not be changed.
int ImportHallOfFame(const std::string& file);

}  // namespace zef
