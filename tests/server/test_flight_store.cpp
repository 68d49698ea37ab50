// The hall's database, the same on SQLite and on a PostgreSQL cluster of the test's own: places by
// score and by the order flights came, one entry for one flight, the day's board, and a database of an
// older schema brought up to date with what it held.
#include "server/flight_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "server/migrations.h"
#include "server/postgres_database.h"
#include "server/server_under_test.h"
#include "server/sqlite_database.h"
#include "support/postgres_cluster.h"

namespace zef {
namespace {

using testing::PostgresCluster;

// Four tests, each run once per database kind, check FlightStore and Migrate through their public
// calls. SetUp opens one empty database, and a test brings its schema up before it builds a
// FlightStore on it. Again opens further connections to the same data, which lets a test act as a
// second server. Expected places are worked out by hand from score, time received and order of
// entry, so changing one flight in a test can shift the numbers expected for the others.
enum class Kind { Sqlite, Postgres };
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Kind.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::Sqlite ? "SQLite" : "PostgreSQL"); }

// A fresh database of the kind the test runs on; another connection to the same with Again().
class Hall : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    m_folder = testing::TestFolder();
    if (GetParam() == Kind::Postgres) {
      // GTEST_SKIP returns from SetUp and the test body is then not run, so the null m_database is
      // not dereferenced.
      if (const auto why = PostgresCluster::Unavailable()) GTEST_SKIP() << *why;
      // The process id keeps the cluster folders of test programs running at once from the same
      // directory apart.
      m_cluster =
          std::make_unique<PostgresCluster>(std::filesystem::current_path() / ("pg-" + std::to_string(::getpid())));
      m_cluster->CreateDatabase("hall");
    }
    m_database = Again();
  }

  // The kind is read off m_cluster, which SetUp fills for PostgreSQL alone and before its own call
  // here. Failures are thrown because ASSERT macros need a function returning void; GoogleTest
  // reports the exception as a failed test.
  std::unique_ptr<Database> Again() const {
    if (m_cluster) {
      Result<std::unique_ptr<PostgresDatabase>> db = PostgresDatabase::Open(m_cluster->Url("hall"));
      if (!db) throw std::runtime_error(db.Error());
      return std::move(*db);
    }
    Result<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(m_folder / "flights.sqlite3");
    if (!db) throw std::runtime_error(db.Error());
    return std::move(*db);
  }

  std::filesystem::path m_folder;
  // Declared before m_database, so it is destroyed after it: the connection closes while the
  // cluster still exists.
  std::unique_ptr<PostgresCluster> m_cluster;
  std::unique_ptr<Database> m_database;
};

// The start time is twelve hours in microseconds, 43,200,000,000, too large for a 32-bit int,
// hence the LL on the first factor. Without a day the flight counts on the overall board only.
HallFlight Flight(const std::string& pilot, int score, UnixMicros received, std::optional<std::string> day = {}) {
  return {0, pilot, "Red Five", score, 12LL * 3600 * 1'000'000, received, std::move(day), "#r1.AAAA"};
}

// Keeps the order of the board, so comparing the result checks the ranking as well as who is on
// it.
std::vector<std::string> Pilots(const std::vector<HallFlight>& board) {
  std::vector<std::string> pilots;
  for (const HallFlight& flight : board) pilots.push_back(flight.pilotName);
  return pilots;
}

TEST_P(Hall, PlacesByScoreTheEarlierFirstAndOneFlightIsOneEntry) {
  ASSERT_EQ(*Migrate(*m_database), LatestSchemaVersion());
  FlightStore store(*m_database);
  // Each place is the one held at the moment of entry, and later rows can push it down: "Later"
  // enters at 1 and ends fourth. "Earlier" ties with it at 350 but was received at 1000 against
  // 2000, so it goes in at 2. "Same time" ties on both and ranks behind the one entered first.
  // "Last" was received before them all, yet score counts first.
  const struct {
    std::string hash;
    HallFlight flight;
    int place;
  } sent[] = {
      {"a", Flight("Later", 350, 2000), 1},   {"b", Flight("Best", 2000, 3000), 1},
      {"c", Flight("Earlier", 350, 1000), 2}, {"d", Flight("Same time", 350, 1000), 3},
      {"e", Flight("Last", 0, 500), 5},
  };
  for (const auto& s : sent) {
    const Result<PlacedFlight> placed = store.Enter(s.hash, s.flight);
    ASSERT_TRUE(placed) << placed.Error();
    EXPECT_EQ(placed->place, s.place) << s.flight.pilotName;
    EXPECT_FALSE(placed->dayPlace);
    EXPECT_EQ(placed->flight.pilotName, s.flight.pilotName);
  }
  // Hash "b" is already taken, so the stored flight comes back with its own pilot, time and place,
  // and the values sent now are dropped.
  const Result<PlacedFlight> again = store.Enter("b", Flight("Someone else", 1500, 9000));
  ASSERT_TRUE(again) << again.Error();
  EXPECT_EQ(again->flight.pilotName, "Best") << "the first of a hash stands";
  EXPECT_EQ(again->flight.received, 3000);
  EXPECT_EQ(again->place, 1);

  const Result<std::vector<HallFlight>> board = store.Board(std::nullopt, 100);
  ASSERT_TRUE(board) << board.Error();
  EXPECT_EQ(Pilots(*board), (std::vector<std::string>{"Best", "Earlier", "Same time", "Later", "Last"}));
  // The limit cuts from the top of the ranking.
  EXPECT_EQ(Pilots(*store.Board(std::nullopt, 2)), (std::vector<std::string>{"Best", "Earlier"}));
  EXPECT_EQ((*board)[1].link, "#r1.AAAA");
}

TEST_P(Hall, TheDaysBoardHoldsThatDaysFlightsOfTheDay) {
  ASSERT_TRUE(Migrate(*m_database));
  FlightStore store(*m_database);
  ASSERT_TRUE(store.Enter("a", Flight("Any day", 2000, 100)));
  EXPECT_EQ(store.Enter("b", Flight("Today's first", 500, 200, "2026-03-04"))->dayPlace, 1);
  EXPECT_EQ(store.Enter("c", Flight("Today's best", 1000, 300, "2026-03-04"))->dayPlace, 1);
  // Another day has a count of its own: 1500 is first there, though overall it stands second to
  // 2000.
  EXPECT_EQ(store.Enter("d", Flight("Yesterday's", 1500, 50, "2026-03-03"))->dayPlace, 1);
  // Ranked two ways at once: 1000 and 500 are ahead on its day, giving 3, while 2000, 1500, 1000
  // and 500 are ahead overall, giving 5.
  const Result<PlacedFlight> last = store.Enter("e", Flight("Today's last", 0, 400, "2026-03-04"));
  EXPECT_EQ(last->dayPlace, 3);
  EXPECT_EQ(last->place, 5);
  EXPECT_EQ(Pilots(*store.Board("2026-03-04", 10)),
            (std::vector<std::string>{"Today's best", "Today's first", "Today's last"}));
  EXPECT_EQ(Pilots(*store.Board("2026-03-03", 10)), (std::vector<std::string>{"Yesterday's"}));
  EXPECT_TRUE(store.Board("2026-03-05", 10)->empty());
}

TEST_P(Hall, AnOlderDatabaseIsBroughtUpToDateWithWhatItHeld) {
  // The second argument stops the migration at version 1, leaving the database as an older server
  // would have it.
  ASSERT_EQ(*Migrate(*m_database, 1), 1);
  // Plain SQL writes the row against the version 1 table. It names no day, which is why the
  // migrated flight must read back with an empty one.
  ASSERT_TRUE(m_database->Transact(true, [](SqlSession& session) -> Result<void> {
    const Result<SqlRows> added = session.Run(
        "INSERT INTO flights (flight_hash, pilot, callsign, score, start_time, received_micros, link) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {std::string("old"), std::string("Veteran"), std::string("Grey"), std::int64_t{1500}, std::int64_t{0},
         std::int64_t{10}, std::string("#r1.OLD")});
    if (!added) return Failure{added.Error()};
    return {};
  }));
  // A separate connection sees the row only because the transaction above has committed.
  const std::unique_ptr<Database> server = Again();
  ASSERT_EQ(*Migrate(*server), LatestSchemaVersion());
  ASSERT_EQ(*Migrate(*server), LatestSchemaVersion()) << "once up to date, nothing more";
  FlightStore store(*server);
  EXPECT_EQ(store.Enter("new", Flight("Rookie", 2000, 20))->place, 1);
  const Result<std::vector<HallFlight>> board = store.Board(std::nullopt, 10);
  ASSERT_TRUE(board) << board.Error();
  EXPECT_EQ(Pilots(*board), (std::vector<std::string>{"Rookie", "Veteran"}));
  EXPECT_FALSE((*board)[1].day);
  EXPECT_EQ((*board)[1].link, "#r1.OLD");

  // A version row higher than the program knows stands for a database already upgraded by a newer
  // server. Migrate must then fail with a message instead of working on a schema it does not know.
  ASSERT_TRUE(m_database->Transact(true, [](SqlSession& session) -> Result<void> {
    const Result<SqlRows> ahead = session.Run("INSERT INTO schema_versions (version, applied_micros) VALUES (99, 0)");
    if (!ahead) return Failure{ahead.Error()};
    return {};
  }));
  const Result<int> newer = Migrate(*Again());
  ASSERT_FALSE(newer);
  EXPECT_NE(newer.Error().find("at schema version 99, past this server's"), std::string::npos) << newer.Error();
}

// The four threads also migrate the same empty database at once, so this covers racing migrations
// as well as racing entries.
TEST_P(Hall, ServersEnteringTheSameFlightsAtOnceMakeOneEntryEach) {
  std::vector<std::unique_ptr<Database>> servers;
  for (int i = 0; i < 4; ++i) servers.push_back(Again());
  std::vector<std::thread> threads;
  // Sized before the threads start and not resized after, so each thread appends to its own inner
  // vector without a lock.
  std::vector<std::vector<std::int64_t>> ids(servers.size());
  for (std::size_t s = 0; s < servers.size(); ++s) {
    // s is copied because the loop goes on changing it; the rest may be held by reference since
    // the threads are joined before those objects go. A failed ASSERT leaves only this lambda, so
    // that thread's list of ids ends up short.
    threads.emplace_back([&, s] {
      ASSERT_TRUE(Migrate(*servers[s]));
      FlightStore store(*servers[s]);
      for (int f = 0; f < 20; ++f) {
        // Hash and flight depend on f alone, so all four threads send identical flights in the
        // same order.
        const Result<PlacedFlight> placed =
            store.Enter("flight " + std::to_string(f), Flight("Pilot " + std::to_string(f), 50 * f, f));
        ASSERT_TRUE(placed) << placed.Error();
        ids[s].push_back(placed->flight.id);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The lists line up by f, so equal lists mean that each flight got the same id whichever server
  // entered it first.
  for (const auto& seen : ids) EXPECT_EQ(seen, ids[0]) << "every server was answered with the same entries";
  // Eighty sends over twenty hashes must leave twenty rows.
  EXPECT_EQ(FlightStore(*m_database).Board(std::nullopt, 100)->size(), 20U);
}

// The lambda names the two runs, so a filter can pick "/Sqlite" or "/Postgres" instead of "/0" and
// "/1". GoogleTest accepts only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(Databases, Hall, ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const auto& info) { return info.param == Kind::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
}  // namespace zef
