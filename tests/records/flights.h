#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/flight_log.h"
#include "records/hall_of_fame.h"

namespace zef::testing {

// A flight flown to its debriefing: its recording as the window writes one, what its logbook told, and
// its entry in a hall of fame, dated 2026-12-26 09:00, with its link.
struct Flight {
  std::string recording;
  FlightLog log;
  HallEntry entry;
};

// The won flight of tests/web/scripts/win.zs (Maverick, 2000 points), the crash of skip_credits.zs, and
// the same crash of scripts/screenshots/flight.zs, which goes on to the credits: another recording.
const Flight& WonFlight();
const Flight& CrashedFlight();
const Flight& ScreenshotsFlight();

// A hall's text with these lines as they stand, in this order, twice or forged as they may be.
std::string HallText(const std::vector<HallEntry>& lines);

// The file `path` holding `text`.
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace zef::testing
