/*
 * Turns scripts into finished flights for tests to use: FlightOf records a script, makes its
 * replay link, replays it for its log and takes the hall entry from that log. The flights handed
 * out are function statics, so each script is replayed on first use only and later calls get the
 * same object. HallText and WriteFile make the files that tests feed to the program.
 */
#include "records/flights.h"

#include <fstream>
#include <stdexcept>

#include "replay/replay_link.h"
#include "support/read_file.h"
#include "support/recording.h"

namespace zef::testing {

namespace {

Flight FlightOf(const char* script) {
  Flight flight;
  flight.recording = RecordingOf(ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / script));
  Result<Script> parsed = ParseScript(flight.recording, script);
  if (!parsed) throw std::runtime_error(parsed.Error());
  const Result<std::string> link = MakeReplayLink(*parsed, RecordedEnd(flight.recording));
  if (!link) throw std::runtime_error(link.Error());
  // The replay takes the parsed script over by move, so the link has to be made from it before
  // this.
  flight.log = ReplayedFlight(std::move(*parsed));
  const std::optional<HallEntry> entry = EntryOf(flight.log, "2026-12-26 09:00", *link);
  if (!entry) throw std::runtime_error(std::string(script) + " flies no flight to its debriefing");
  flight.entry = *entry;
  return flight;
}

}  // namespace

const Flight& WonFlight() {
  static const Flight flight = FlightOf("tests/web/scripts/win.zs");
  return flight;
}

const Flight& CrashedFlight() {
  static const Flight flight = FlightOf("tests/web/scripts/skip_credits.zs");
  return flight;
}

const Flight& ScreenshotsFlight() {
  static const Flight flight = FlightOf("scripts/screenshots/flight.zs");
  return flight;
}

std::string HallText(const std::vector<HallEntry>& lines) {
  std::string text = "# ZEF Pilot hall of fame 1\n";
  for (const HallEntry& e : lines) {
    text += std::to_string(static_cast<int>(e.score)) + "\t" + e.date + "\t" + e.pilotName + "\t" + e.callsign + "\t" +
            e.link + "\n";
  }
  return text;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace zef::testing
