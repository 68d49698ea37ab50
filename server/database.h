#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/result.h"

namespace zef {

// A value bound to a statement's parameter: SQL's NULL, a whole number or a text. Statements take their
// values only this way, never in their text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

// The rows a statement gave, each column as its text (nothing for NULL), as PostgreSQL hands them.
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

// One connection inside a transaction. Statements name their parameters $1, $2, ... in both dialects.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual Result<SqlRows> Run(std::string_view sql, const std::vector<SqlValue>& values = {}) = 0;
};

enum class SqlDialect { Sqlite, Postgres };

// A database of the hall: SQLite in a file, or a PostgreSQL server. Each piece of work runs in one
// transaction on a connection of its own, committed before it returns, or rolled back on failure.
class Database {
 public:
  using Work = std::function<Result<void>(SqlSession&)>;

  virtual ~Database() = default;
  virtual SqlDialect Dialect() const = 0;
  // `writes`: the work writes, so SQLite takes its write lock at the start rather than part way.
  virtual Result<void> Transact(bool writes, const Work& work) = 0;
  // The statement that holds off every other server's migration until this transaction ends.
  virtual std::string_view MigrationLock() const = 0;
};

}  // namespace zef
