/*
 * Runs pieces of work as transactions on one SQLite file over a pool of connections. Transact
 * takes a connection, begins, hands it to the work as an SqlSession, commits or rolls back, and
 * gives it back. Run binds the values to a prepared statement that the connection keeps for the
 * next use of the same text, and returns the rows as text. Open must succeed first: it creates the
 * file if need be and sets its journal mode.
 */
#include "server/sqlite_database.h"

#include <sqlite3.h>

#include <string>
#include <unordered_map>

namespace zef {

namespace {

// SQLite waits this long for another writer's lock (another server on the same file) before it fails.
constexpr int kBusyMillis = 10'000;

}  // namespace

// One connection, with its prepared statements kept by their text.
class SqliteDatabase::Connection final : public SqlSession {
 public:
  explicit Connection(sqlite3* db) : m_db(db) {}
  ~Connection() override {
    // Before the close: sqlite3_close refuses while a statement is left, and the connection would
    // stay open.
    for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
    sqlite3_close(m_db);
  }

  Result<SqlRows> Run(std::string_view sql, const std::vector<SqlValue>& values) override {
    const Result<sqlite3_stmt*> prepared = Prepared(sql);
    if (!prepared) return Failure{prepared.Error()};
    sqlite3_stmt* statement = *prepared;
    // The statement may come from an earlier call. Binding fails on one that is still in mid-run,
    // and a reset alone keeps the old values, which would fill in for a parameter not given this
    // time.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Looked up by name, since SQLite numbers such parameters by first appearance: in "SET a =
      // $2 WHERE b = $1" the index of $2 is 1. So values[0] belongs to $1, as in PostgreSQL.
      const int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(i + 1)).c_str());
      if (index == 0)
        return Failure{"the statement has no parameter $" + std::to_string(i + 1) + ": " + std::string(sql)};
      int bound = SQLITE_OK;
      if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        bound = sqlite3_bind_int64(statement, index, *number);
      } else if (const auto* text = std::get_if<std::string>(&values[i])) {
        // SQLITE_TRANSIENT makes SQLite copy the text; the statement outlives this call, and the
        // caller's values need not.
        bound = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      } else {
        bound = sqlite3_bind_null(statement, index);
      }
      if (bound != SQLITE_OK) return Error();
    }
    SqlRows rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        // The message is taken first, as the connection holds only that of its latest call. The
        // reset then ends the failed run, so the kept statement does not hold on to the database.
        Result<SqlRows> failed = Error();
        sqlite3_reset(statement);
        return failed;
      }
      SqlRow& row = rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        // The order matters: column_text turns a number into text, and column_bytes then counts
        // that text. An integer 42 arrives as "42" with length 2.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        if (text == nullptr) {
          row.emplace_back();
        } else {
          row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
      }
    }
    sqlite3_reset(statement);
    return rows;
  }

  Result<void> Exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return Failure{Message()};
    return {};
  }

 private:
  // The map owns the statements, so callers must not finalize what they get. It grows with each
  // new text: pass changing data as values, not inside the SQL.
  Result<sqlite3_stmt*> Prepared(std::string_view sql) {
    const std::string key(sql);
    if (const auto found = m_statements.find(key); found != m_statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, key.c_str(), static_cast<int>(key.size()), &statement, nullptr) != SQLITE_OK) {
      return Failure{Message()};
    }
    m_statements.emplace(key, statement);
    return statement;
  }

  std::string Message() const { return std::string("SQLite: ") + sqlite3_errmsg(m_db); }
  Failure Error() const { return Failure{Message()}; }

  sqlite3* m_db;
  std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

Result<std::unique_ptr<SqliteDatabase>> SqliteDatabase::Open(const std::filesystem::path& file) {
  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(file));
  // The first connection sets the file's journal mode, which stays with the file.
  Result<std::unique_ptr<Connection>> first = database->Take();
  if (!first) return Failure{first.Error()};
  if (const Result<void> wal = (*first)->Exec("PRAGMA journal_mode=WAL"); !wal) {
    return Failure{"cannot use " + file.string() + " in write-ahead-log mode: " + wal.Error()};
  }
  database->Give(std::move(*first));
  return database;
}

SqliteDatabase::SqliteDatabase(std::filesystem::path file) : m_file(std::move(file)), m_pool(kMaxConnections) {}

SqliteDatabase::~SqliteDatabase() = default;

Result<std::unique_ptr<SqliteDatabase::Connection>> SqliteDatabase::Take() {
  return m_pool.Take([this] { return Connect(); });
}

Result<std::unique_ptr<SqliteDatabase::Connection>> SqliteDatabase::Connect() const {
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's own locking of the connection, so one thread at a time may use it.
  // Transact keeps to this by holding a connection from Take to Give.
  const int opened =
      sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Wrapped before `opened` is checked, because a failed open usually still yields a handle that
  // must be closed; closing a null one does nothing.
  auto connection = std::make_unique<Connection>(db);
  Result<void> ready = opened == SQLITE_OK ? Result<void>() : Failure{std::string("SQLite: ") + sqlite3_errstr(opened)};
  // Belongs to the connection and not to the file, unlike the journal mode, so each new connection
  // sets it again.
  if (ready) ready = connection->Exec("PRAGMA synchronous=FULL");
  if (ready && sqlite3_busy_timeout(db, kBusyMillis) != SQLITE_OK) ready = Failure{"SQLite: cannot wait for locks"};
  if (!ready) return Failure{"cannot open the hall's database " + m_file.string() + ": " + ready.Error()};
  return connection;
}

void SqliteDatabase::Give(std::unique_ptr<Connection> connection) { m_pool.Give(std::move(connection)); }

Result<void> SqliteDatabase::Transact(bool writes, const Work& work) {
  Result<std::unique_ptr<Connection>> connection = Take();
  if (!connection) return Failure{connection.Error()};
  // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A plain BEGIN
  // that read first and wrote later could fail at once if another writer had committed in between.
  Result<void> done = (*connection)->Exec(writes ? "BEGIN IMMEDIATE" : "BEGIN");
  if (done) done = work(**connection);
  if (done) done = (*connection)->Exec("COMMIT");
  // Also runs after a failed COMMIT, which can leave the transaction open; the connection must not
  // return to the pool inside one. If BEGIN itself failed, this fails too, and its result is
  // ignored.
  if (!done) (void)(*connection)->Exec("ROLLBACK");
  Give(std::move(*connection));
  return done;
}

}  // namespace zef
