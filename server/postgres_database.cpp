/*
 * Runs pieces of work as PostgreSQL transactions over a pool of libpq connections. Transact takes
 * a connection, sends BEGIN, lets the work call Run on it, ends with COMMIT or ROLLBACK and gives
 * the connection back. The pool gets new connections from Connect, and Give tells it whether a
 * returned one still stands. Values travel to the server as text and come back as text.
 */
#include "server/postgres_database.h"

#include <libpq-fe.h>

namespace zef {

namespace {

// libpq ends its messages with a newline, which would break up the longer messages that they are
// put into.
std::string Trimmed(const char* message) {
  std::string text = message == nullptr ? "" : message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return "PostgreSQL: " + text;
}

}  // namespace

// Owns its PGconn from the moment of the attempt: libpq wants PQfinish for a connection that
// failed to open as well.
class PostgresDatabase::Connection final : public SqlSession {
 public:
  explicit Connection(PGconn* connection) : m_connection(connection) {}
  ~Connection() override { PQfinish(m_connection); }

  bool Stands() const { return PQstatus(m_connection) == CONNECTION_OK; }
  std::string Problem() const { return Trimmed(PQerrorMessage(m_connection)); }
  // The server's notices ("relation ... already exists, skipping") are nothing to log.
  void Quiet() {
    PQsetNoticeProcessor(
        m_connection, [](void*, const char*) {}, nullptr);
  }

  Result<SqlRows> Run(std::string_view sql, const std::vector<SqlValue>& values) override {
    // Sized in advance, since `pointers` refers into these strings: a vector that grew would move
    // them and leave the pointers dangling. An entry that stays nullptr is sent as NULL.
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        texts[i] = std::to_string(*number);
        pointers[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&values[i])) {
        pointers[i] = text->c_str();
      }
    }
    const std::string statement(sql);
    PGresult* result = PQexecParams(m_connection, statement.c_str(), static_cast<int>(values.size()), nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // A query ends in TUPLES_OK, even with no rows, and a statement that returns none in
    // COMMAND_OK. PQresultStatus reports a null result as a fatal error, so that case comes here
    // too and takes its message from the connection.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      const std::string message =
          Trimmed(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(m_connection));
      // Only after the message was copied, because PQclear frees the text it came from.
      PQclear(result);
      return Failure{message};
    }
    SqlRows rows(static_cast<std::size_t>(PQntuples(result)));
    for (int r = 0; r < PQntuples(result); ++r) {
      for (int c = 0; c < PQnfields(result); ++c) {
        // PQgetvalue gives an empty string for NULL, so without this test NULL and empty text
        // would look alike.
        if (PQgetisnull(result, r, c)) {
          rows[static_cast<std::size_t>(r)].emplace_back();
        } else {
          rows[static_cast<std::size_t>(r)].emplace_back(
              std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
        }
      }
    }
    PQclear(result);
    return rows;
  }

 private:
  PGconn* m_connection;
};

// Makes one connection right away, so that a wrong URL or an unreachable server shows at the
// start, and leaves it in the pool for the first transaction.
Result<std::unique_ptr<PostgresDatabase>> PostgresDatabase::Open(std::string url) {
  std::unique_ptr<PostgresDatabase> database(new PostgresDatabase(std::move(url)));
  Result<std::unique_ptr<Connection>> first = database->Take();
  if (!first) return Failure{first.Error()};
  database->Give(std::move(*first));
  return database;
}

PostgresDatabase::PostgresDatabase(std::string url) : m_url(std::move(url)), m_pool(kMaxConnections) {}

PostgresDatabase::~PostgresDatabase() = default;

std::string_view PostgresDatabase::MigrationLock() const {
  // A number of the hall's own among the cluster's advisory locks, held until the transaction ends.
  return "SELECT pg_advisory_xact_lock(7023230001)";
}

Result<std::unique_ptr<PostgresDatabase::Connection>> PostgresDatabase::Take() {
  return m_pool.Take([this] { return Connect(); });
}

Result<std::unique_ptr<PostgresDatabase::Connection>> PostgresDatabase::Connect() const {
  // The defaults come before the URL, which may set its own; a statement never runs past 10 s.
  const char* keywords[] = {"connect_timeout", "application_name", "options", "dbname", nullptr};
  const char* values[] = {"5", "zefpilot-server", "-c statement_timeout=10000", m_url.c_str(), nullptr};
  // The final 1 has libpq expand the dbname entry as a connection string or URI; otherwise the
  // whole URL would be taken for a database's name.
  auto connection = std::make_unique<Connection>(PQconnectdbParams(keywords, values, 1));
  connection->Quiet();
  if (!connection->Stands()) return Failure{"cannot reach the hall's database: " + connection->Problem()};
  return connection;
}

void PostgresDatabase::Give(std::unique_ptr<Connection> connection) {
  // Asked before the call below, whose arguments are evaluated in no fixed order: the pointer
  // could already have been moved from.
  const bool stands = connection->Stands();
  m_pool.Give(std::move(connection), stands);
}

Result<void> PostgresDatabase::Transact(bool, const Work& work) {
  // A kept connection that the server dropped meanwhile fails at BEGIN, which changed nothing: the work
  // goes to the next one, or to a new one.
  for (std::size_t tries = 0;; ++tries) {
    Result<std::unique_ptr<Connection>> connection = Take();
    if (!connection) return Failure{connection.Error()};
    if (const Result<SqlRows> begun = (*connection)->Run("BEGIN", {}); !begun) {
      const bool dropped = !(*connection)->Stands();
      Give(std::move(*connection));
      // If all 16 kept connections were dropped, tries 0 to 15 use them up and try 16 can connect
      // afresh. Nothing after BEGIN is repeated: once the work has run, even a connection lost at
      // COMMIT is reported to the caller.
      if (dropped && tries <= kMaxConnections) continue;
      return Failure{begun.Error()};
    }
    Result<void> done = work(**connection);
    if (done) {
      if (const Result<SqlRows> committed = (*connection)->Run("COMMIT", {}); !committed)
        done = Failure{committed.Error()};
    }
    // With the connection gone there is nobody to tell; the server ends an open transaction itself
    // when its client is lost.
    if (!done && (*connection)->Stands()) (void)(*connection)->Run("ROLLBACK", {});
    Give(std::move(*connection));
    return done;
  }
}

}  // namespace zef
