/*
 * Holds the schema's numbered steps and applies those a database has not yet taken. Migrate does
 * it all in one write transaction: it takes the lock, reads the recorded version, runs the later
 * steps in the database's dialect and records each. A failure at any point therefore leaves the
 * schema and its recorded version as they were.
 */
#include "server/migrations.h"

#include <charconv>
#include <string>

#include "server/utc_time.h"

namespace zef {

// Steps must stay in ascending order, for LatestSchemaVersion reads the last one and Migrate runs
// them as listed. A change to the schema belongs in a new step: a database already past an old one
// never runs it again.
const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> kMigrations = {
      // 1: the flights, each by the hash of what the PC took, which makes the same flight one entry.
      {1,
       {"CREATE TABLE flights (id INTEGER PRIMARY KEY, flight_hash TEXT NOT NULL UNIQUE, pilot TEXT NOT NULL, "
        "callsign TEXT NOT NULL, score INTEGER NOT NULL, start_time BIGINT NOT NULL, received_micros BIGINT NOT NULL, "
        "link TEXT NOT NULL)"},
       {"CREATE TABLE flights (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, flight_hash TEXT NOT NULL UNIQUE, "
        "pilot TEXT NOT NULL, callsign TEXT NOT NULL, score INTEGER NOT NULL, start_time BIGINT NOT NULL, "
        "received_micros BIGINT NOT NULL, link TEXT NOT NULL)"}},
      // 2: the flight of the day: the day whose board a flight ranks on, if any.
      {2,
       {"ALTER TABLE flights ADD COLUMN challenge_day TEXT",
        "CREATE INDEX flights_of_the_day ON flights (challenge_day, score DESC, received_micros, id)"},
       {"ALTER TABLE flights ADD COLUMN challenge_day TEXT",
        "CREATE INDEX flights_of_the_day ON flights (challenge_day, score DESC, received_micros, id)"}},
      // 3: everyone's board in its order, so that a place is counted along an index.
      {3,
       {"CREATE INDEX flights_by_place ON flights (score DESC, received_micros, id)"},
       {"CREATE INDEX flights_by_place ON flights (score DESC, received_micros, id)"}},
  };
  return kMigrations;
}

int LatestSchemaVersion() { return Migrations().back().version; }

// A database at version 1 with `upTo` 3 takes steps 2 and 3; with `upTo` 1 or less it takes none
// and its own version is returned.
Result<int> Migrate(Database& database, int upTo) {
  int version = 0;
  const Result<void> done = database.Transact(true, [&](SqlSession& session) -> Result<void> {
    // The lock comes before the version is read; otherwise two servers could read the same version
    // and both try the same step.
    if (!database.MigrationLock().empty()) {
      if (const Result<SqlRows> locked = session.Run(database.MigrationLock()); !locked) return Failure{locked.Error()};
    }
    const Result<SqlRows> made = session.Run(
        "CREATE TABLE IF NOT EXISTS schema_versions (version INTEGER PRIMARY KEY, applied_micros BIGINT NOT NULL)");
    if (!made) return Failure{made.Error()};
    // On a new database the table is empty and max gives NULL, which coalesce turns into 0, so
    // every step up to `upTo` is due.
    const Result<SqlRows> current = session.Run("SELECT coalesce(max(version), 0) FROM schema_versions");
    if (!current) return Failure{current.Error()};
    const std::string& text = current->at(0).at(0).value_or("0");
    std::from_chars(text.data(), text.data() + text.size(), version);
    // Compared with the latest step known here, not with `upTo`, so a database beyond `upTo` but
    // within this list is accepted.
    if (version > LatestSchemaVersion()) {
      return Failure{"the hall's database is at schema version " + std::to_string(version) + ", past this server's " +
                     std::to_string(LatestSchemaVersion()) + ": run a newer zefpilot-server"};
    }
    for (const Migration& migration : Migrations()) {
      if (migration.version <= version || migration.version > upTo) continue;
      const auto& statements = database.Dialect() == SqlDialect::Sqlite ? migration.sqlite : migration.postgres;
      for (const std::string_view statement : statements) {
        if (const Result<SqlRows> ran = session.Run(statement); !ran) {
          return Failure{"schema version " + std::to_string(migration.version) + ": " + ran.Error()};
        }
      }
      // Recorded in the same transaction as the step, so neither can stand without the other.
      const Result<SqlRows> noted = session.Run("INSERT INTO schema_versions (version, applied_micros) VALUES ($1, $2)",
                                                {std::int64_t{migration.version}, NowUnixMicros()});
      if (!noted) return Failure{noted.Error()};
      version = migration.version;
    }
    return {};
  });
  if (!done) return Failure{done.Error()};
  return version;
}

}  // namespace zef
