#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

#include "records/hall_of_fame.h"

namespace zef {

// The window's hall of fame, hall-of-fame.txt in the data folder, in the form the page exports.

// Where the hall is kept; fails when no data folder is known.
Result<std::filesystem::path> HallOfFameFile();

// The hall in `file`; a file not there yet is an empty hall.
Result<HallOfFame> LoadHallOfFame(const std::filesystem::path& file);

// Writes `hall` to `file` whole or not at all, for the player's eyes alone.
Result<void> SaveHallOfFame(const std::filesystem::path& file, const HallOfFame& hall);

// The window's run that `recording` holds, flown at `when`, enters the hall when its flight is among
// the best. Says on stderr what stopped it; the player's run is over either way.
void EnterWindowFlight(const FlightLog& flight, const std::filesystem::path& recording, std::time_t when);

// --hall-of-fame: lists the hall on the standard output, each flight with its replay link on the page
// at `pageAddress`; returns the exit status.
int ListHallOfFame(std::string_view pageAddress);

}  // namespace zef
