#pragma once

#include <memory>
#include <string>

#include "server/connection_pool.h"
#include "server/database.h"

namespace zef {

// The hall on a PostgreSQL server, through libpq. Connections are made as threads need them, up to
// kMaxConnections, and kept while they stand; one the server dropped (it restarted, it was stopped) is
// let go, and the next piece of work connects afresh, so the hall comes back when the server does.
class PostgresDatabase final : public Database {
 public:
  static constexpr std::size_t kMaxConnections = 16;

  // `url` is a libpq connection string or URI ("postgresql://user@host/db"); its password is best kept
  // in a password file (~/.pgpass or PGPASSFILE), which libpq reads, rather than on the command line.
  // Fails when the server cannot be reached now.
  static Result<std::unique_ptr<PostgresDatabase>> Open(std::string url);
  ~PostgresDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  Result<void> Transact(bool writes, const Work& work) override;
  std::string_view MigrationLock() const override;

  class Connection;

 private:
  explicit PostgresDatabase(std::string url);
  Result<std::unique_ptr<Connection>> Connect() const;
  Result<std::unique_ptr<Connection>> Take();
  void Give(std::unique_ptr<Connection> connection);

  std::string m_url;
  ConnectionPool<Connection> m_pool;
};

}  // namespace zef
