#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/machine_time.h"
#include "server/database.h"
#include "server/utc_time.h"

namespace zef {

// A flight in everyone's hall of fame, as the database keeps it.
struct HallFlight {
  std::int64_t id = 0;  // the database's, in the order flights entered
  std::string pilotName;
  std::string callsign;
  int score = 0;
  Micros startTimeOfDay = 0;
  UnixMicros received = 0;         // when the server received it
  std::optional<std::string> day;  // the day whose flight of the day it is, when it is one
  std::string link;                // "#r1." and the payload
  bool operator==(const HallFlight&) const = default;
};

// A flight entered, with its place on everyone's board and on its day's board.
struct PlacedFlight {
  HallFlight flight;
  int place = 0;
  std::optional<int> dayPlace;
};

// The boards: every flight by score, the earlier among equal scores first (then the one that entered
// first); and each day's flights of the day so. The database decides places and duplicates, not a
// server's memory, so any number of servers on one database agree.
class FlightStore {
 public:
  explicit FlightStore(Database& database) : m_database(database) {}

  // Enters `flight` (its id aside) unless a flight of the same hash is there, committed before it
  // returns; the flight as the hall keeps it either way (the first of that hash), with its places.
  Result<PlacedFlight> Enter(const std::string& hash, const HallFlight& flight);

  // The best `limit` flights: of everyone, or of `day`'s flight of the day.
  Result<std::vector<HallFlight>> Board(const std::optional<std::string>& day, int limit);

  // Whether the database answers.
  Result<void> Ping();

 private:
  Database& m_database;
};

}  // namespace zef
