/*
 * Keeps flights in the SQL table flights and works out their places. The work runs inside
 * Database::Transact and fills variables of the calling method, which are returned only when the
 * transaction succeeded. The ranking is one order written twice, as the condition that counts the
 * flights ahead of one and as the ORDER BY of the boards; the two must agree, or a place would not
 * match its row.
 */
#include "server/flight_store.h"

#include <charconv>

namespace zef {

namespace {

// FlightOf reads these columns by position, so a change of order or number here needs the same
// change there.
constexpr std::string_view kColumns = "id, pilot, callsign, score, start_time, received_micros, challenge_day, link";

const std::string kInsert =
    "INSERT INTO flights (flight_hash, pilot, callsign, score, start_time, received_micros, challenge_day, link) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (flight_hash) DO NOTHING";
const std::string kByHash = "SELECT " + std::string(kColumns) + " FROM flights WHERE flight_hash = $1";
// How many flights stand before the one of score $1, received at $2, of id $3.
constexpr std::string_view kAhead =
    "(score > $1 OR (score = $1 AND (received_micros < $2 OR (received_micros = $2 AND id < $3))))";
// With A (score 900, received 10, id 1), B (900, 10, 2) and C (800, 5, 3), none is ahead of A, one
// of B by the id, and two of C, so their places are 1, 2 and 3.
const std::string kPlace = "SELECT count(*) FROM flights WHERE " + std::string(kAhead);
// The day is $4 because kAhead already uses $1 to $3; it is bound last.
const std::string kDayPlace = "SELECT count(*) FROM flights WHERE challenge_day = $4 AND " + std::string(kAhead);
const std::string kBoard =
    "SELECT " + std::string(kColumns) + " FROM flights ORDER BY score DESC, received_micros, id LIMIT $1";
const std::string kDayBoard =
    "SELECT " + std::string(kColumns) +
    " FROM flights WHERE challenge_day = $1 ORDER BY score DESC, received_micros, id LIMIT $2";

// NULL, or text that does not start with a number, gives 0, since from_chars leaves the value
// untouched when it fails.
std::int64_t Number(const std::optional<std::string>& text) {
  std::int64_t value = 0;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

HallFlight FlightOf(const SqlRow& row) {
  return {Number(row[0]),
          row[1].value_or(""),
          row[2].value_or(""),
          static_cast<int>(Number(row[3])),
          Number(row[4]),
          Number(row[5]),
          row[6],
          row[7].value_or("")};
}

// A flight with no day is stored as NULL, which equals no day in a comparison, so it stays off
// every day's board.
SqlValue Nullable(const std::optional<std::string>& text) {
  if (text) return *text;
  return nullptr;
}

Result<int> Count(SqlSession& session, const std::string& sql, const std::vector<SqlValue>& values) {
  const Result<SqlRows> rows = session.Run(sql, values);
  if (!rows) return Failure{rows.Error()};
  return static_cast<int>(Number(rows->at(0).at(0)));
}

}  // namespace

// The insert does nothing when the hash is already there, so the row is read back by its hash and
// the places are counted for that row, not for the argument. A flight sent twice thus gets its
// first entry's time, id and day.
Result<PlacedFlight> FlightStore::Enter(const std::string& hash, const HallFlight& flight) {
  PlacedFlight placed;
  const Result<void> done = m_database.Transact(true, [&](SqlSession& session) -> Result<void> {
    const Result<SqlRows> inserted =
        session.Run(kInsert, {hash, flight.pilotName, flight.callsign, std::int64_t{flight.score},
                              flight.startTimeOfDay, flight.received, Nullable(flight.day), flight.link});
    if (!inserted) return Failure{inserted.Error()};
    const Result<SqlRows> kept = session.Run(kByHash, {hash});
    if (!kept) return Failure{kept.Error()};
    if (kept->empty()) return Failure{"the flight is not in the database after it entered"};
    placed.flight = FlightOf(kept->front());
    const HallFlight& f = placed.flight;
    const std::vector<SqlValue> ahead = {std::int64_t{f.score}, f.received, f.id};
    const Result<int> place = Count(session, kPlace, ahead);
    if (!place) return Failure{place.Error()};
    placed.place = *place + 1;
    // The kept row's day decides, which may differ from that of the flight just sent.
    if (f.day) {
      const Result<int> dayPlace = Count(session, kDayPlace, {std::int64_t{f.score}, f.received, f.id, *f.day});
      if (!dayPlace) return Failure{dayPlace.Error()};
      placed.dayPlace = *dayPlace + 1;
    }
    return {};
  });
  if (!done) return Failure{done.Error()};
  return placed;
}

Result<std::vector<HallFlight>> FlightStore::Board(const std::optional<std::string>& day, int limit) {
  std::vector<HallFlight> board;
  const Result<void> done = m_database.Transact(false, [&](SqlSession& session) -> Result<void> {
    const Result<SqlRows> rows =
        day ? session.Run(kDayBoard, {*day, std::int64_t{limit}}) : session.Run(kBoard, {std::int64_t{limit}});
    if (!rows) return Failure{rows.Error()};
    for (const SqlRow& row : *rows) board.push_back(FlightOf(row));
    return {};
  });
  if (!done) return Failure{done.Error()};
  return board;
}

Result<void> FlightStore::Ping() {
  return m_database.Transact(false, [](SqlSession& session) -> Result<void> {
    const Result<SqlRows> rows = session.Run("SELECT 1");
    if (!rows) return Failure{rows.Error()};
    return {};
  });
}

}  // namespace zef
