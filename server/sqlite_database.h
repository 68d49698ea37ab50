#pragma once

#include <filesystem>
#include <memory>

#include "server/connection_pool.h"
#include "server/database.h"

namespace zef {

// The hall in one SQLite file, in write-ahead-log mode: readers never wait for the writer, and a commit
// is flushed to the disk (synchronous=FULL) before Transact returns. Connections are made as threads
// need them, up to kMaxConnections, and kept for the next.
class SqliteDatabase final : public Database {
 public:
  static constexpr std::size_t kMaxConnections = 32;

  static Result<std::unique_ptr<SqliteDatabase>> Open(const std::filesystem::path& file);
  ~SqliteDatabase() override;

  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  Result<void> Transact(bool writes, const Work& work) override;
  std::string_view MigrationLock() const override { return {}; }  // BEGIN IMMEDIATE holds off the others

  class Connection;

 private:
  explicit SqliteDatabase(std::filesystem::path file);
  Result<std::unique_ptr<Connection>> Connect() const;
  Result<std::unique_ptr<Connection>> Take();
  void Give(std::unique_ptr<Connection> connection);

  std::filesystem::path m_file;
  ConnectionPool<Connection> m_pool;
};

}  // namespace zef
