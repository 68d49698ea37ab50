#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/flight_log.h"
#include "console/result.h"
#include "host/script/reader.h"
#include "replay/replay_link.h"

namespace zef {

// A flight in the hall of fame: who flew it, what it scored, when, and the fragment of its replay link,
// which plays it again: a score stands only as what its keys play to.
struct HallEntry {
  std::string pilotName;  // UTF-8
  std::string callsign;   // UTF-8
  float score = 0;
  std::string date;  // local time, "YYYY-MM-DD HH:MM"
  std::string link;  // "#r1." and the payload
  bool operator==(const HallEntry&) const = default;
};

// A flight of a hall's text and the line it stands on.
struct HallLine {
  int number = 0;
  HallEntry entry;
};

// The ten best flights by score, the earlier first among equal scores. Its text, which the data folder
// and the page's storage keep and which a player exports and imports, is a heading line, then one line
// a flight: score, date, pilot, callsign and link, apart by tabs.
class HallOfFame {
 public:
  static constexpr std::size_t kPlaces = 10;
  // The longest name a pilot's or a callsign's field holds, in bytes of UTF-8.
  static constexpr std::size_t kMaxNameBytes = 160;
  // The most a hall's text holds: its heading and ten lines as long as a line can be (a score, a date,
  // two names, a link of the most a link carries, the tabs and a CR LF); some 660 KB.
  static constexpr std::size_t kMaxTextBytes = 64 + kPlaces * (4 + 16 + 2 * kMaxNameBytes + kMaxLinkPayload + 16 + 6);

  // The hall that `text` holds; fails with the line it cannot read. An empty text is an empty hall.
  static Result<HallOfFame> Read(std::string_view text);
  // Every flight that `text` holds, in its order, each with its line; fails as Read does.
  static Result<std::vector<HallLine>> Lines(std::string_view text);

  // Takes `entry` in its place; false when it is not among the ten best, or its flight (its link,
  // whatever the date) is there already.
  bool Enter(const HallEntry& entry);
  const std::vector<HallEntry>& Entries() const { return m_entries; }
  std::string Text() const;

 private:
  std::vector<HallEntry> m_entries;
};

// The rank a score earns, as the debriefing announces it.
std::string_view RankOf(float score);

// The entry of the flight the logbook told of, flown on `date`; nothing when no flight was rated.
std::optional<HallEntry> EntryOf(const FlightLog& log, std::string date, std::string link);

// What the logbook tells of `recording` played again headless, as a check of what an entry claims.
FlightLog ReplayedFlight(Script recording);

// Whether `recording` plays to what `entry` claims: the pilot, the callsign and the score.
Result<void> CheckEntry(const HallEntry& entry, Script recording);

}  // namespace zef
