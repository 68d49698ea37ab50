#pragma once

#include <string_view>
#include <vector>

#include "server/database.h"

namespace zef {

// The hall's schema, one numbered step at a time. A database records the steps it has taken in the
// table schema_versions, so a server brings an older database up to its own schema when it starts, and
// several servers starting at once on one PostgreSQL take each step once.
struct Migration {
  int version;
  std::vector<std::string_view> sqlite;
  std::vector<std::string_view> postgres;
};

const std::vector<Migration>& Migrations();
int LatestSchemaVersion();

// Takes the steps after the database's version up to `upTo`; returns the version it stands at. Fails
// on a database that a newer server has already taken further.
Result<int> Migrate(Database& database, int upTo = LatestSchemaVersion());

}  // namespace zef
