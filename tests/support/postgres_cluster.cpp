/*
 * Makes a private PostgreSQL cluster: finds the server programs, chooses a folder and a user, runs
 * initdb, then starts the server and waits until it answers. The folder holds the data, the logs
 * and the socket, so Url needs only the folder and a database name. Stop and Start may alternate,
 * as the data stays until the cluster is destroyed or a new one empties the folder.
 */
#include "support/postgres_cluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "support/read_file.h"

namespace zef::testing {

namespace {

// Where Debian keeps the server's programs (postgresql-NN), the newest first; or the PATH's.
std::optional<std::filesystem::path> ServerPrograms() {
  std::optional<std::filesystem::path> best;
  std::error_code error;
  // With the error code a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    const std::filesystem::path bin = entry.path() / "bin";
    if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "postgres") &&
        (!best || bin > *best)) {
      best = bin;
    }
  }
  if (best) return best;
  // Reached only when no versioned folder holds both programs.
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    if (std::filesystem::exists(std::filesystem::path(dir) / "initdb")) return std::filesystem::path(dir);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PostgresCluster::Unavailable() {
  // The same search as the constructor's, so a test can skip on this answer before making a
  // cluster.
  if (ServerPrograms()) return std::nullopt;
  return "PostgreSQL's server is not installed (no initdb in /usr/lib/postgresql/*/bin or the PATH; "
         "scripts/install-deps installs the package postgresql)";
}

PostgresCluster::PostgresCluster(std::filesystem::path folder) : m_folder(std::move(folder)) {
  const std::optional<std::filesystem::path> bin = ServerPrograms();
  if (!bin) throw std::runtime_error(*Unavailable());
  m_bin = *bin;
  if (::geteuid() == 0) {
    // The build tree may be out of nobody's reach (a checkout in a folder only root may enter): the
    // cluster gets a scratch folder of its own in the system's temporary folder, removed with it.
    std::string scratch = (std::filesystem::temp_directory_path() / "zefpilot-pg-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so scratch is the real path afterwards.
    if (::mkdtemp(scratch.data()) == nullptr) throw std::runtime_error("cannot make a folder in " + scratch);
    m_folder = scratch;
    m_scratch = true;
    m_user = "nobody";
    const passwd* nobody = ::getpwnam("nobody");
    // mkdtemp opens the folder to its owner only, here root; without the chown neither initdb nor
    // the server could work in it.
    if (nobody == nullptr || ::chown(m_folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      throw std::runtime_error("cannot give " + m_folder.string() + " to the user nobody");
    }
  } else {
    // initdb refuses a data folder that has something in it, so an earlier run's remains must go.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
  }
  const std::filesystem::path log = m_folder / "initdb.log";
  // The log lies beside the data folder, not in it, so initdb still finds that one absent.
  if (RunChild(m_bin / "initdb",
               {"-D", (m_folder / "data").string(), "-U", "zefpilot", "--auth=trust", "-E", "UTF8", "--no-sync",
                "--no-instructions"},
               log, m_user) != 0) {
    throw std::runtime_error("initdb failed: " + ReadFile(log));
  }
  Start();
}

PostgresCluster::~PostgresCluster() {
  Stop();
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  if (m_scratch) std::filesystem::remove_all(m_folder, ignored);
}

// Returns once the server accepts connections, so a caller may connect at once.
void PostgresCluster::Start() {
  // fsync off: the tests kill servers, not the machine, and a flushed cluster costs them time.
  m_server = std::make_unique<ChildProcess>(
      m_bin / "postgres",
      std::vector<std::string>{"-D", (m_folder / "data").string(), "-k", m_folder.string(), "-c",
                               "listen_addresses=", "-c", "fsync=off", "-c", "max_connections=200"},
      m_folder / "postgres.log", m_user);
  // The database postgres exists in every cluster initdb makes, so it can be asked for before
  // CreateDatabase has run.
  const std::string url = Url("postgres");
  // 200 tries with 25 ms between them allow about 5 seconds, plus the time the pings take.
  for (int i = 0; i < 200; ++i) {
    if (PQping(url.c_str()) == PQPING_OK) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  throw std::runtime_error("PostgreSQL did not start: " + ReadFile(m_folder / "postgres.log"));
}

void PostgresCluster::Stop() {
  // Makes a second Stop harmless, such as the destructor's after a test's own.
  if (!m_server) return;
  m_server->Signal(SIGINT);
  // The server must be gone before its folder is removed or another server starts on the same
  // data.
  m_server->Wait();
  m_server.reset();
}

std::string PostgresCluster::Url(const std::string& database) const {
  return "postgresql://zefpilot@/" + database + "?host=" + m_folder.string();
}

void PostgresCluster::CreateDatabase(const std::string& database) const {
  PGconn* connection = PQconnectdb(Url("postgres").c_str());
  PGresult* result = PQexec(connection, ("CREATE DATABASE \"" + database + "\"").c_str());
  // A failed connection ends up here too: PQexec then yields no successful result, and the
  // connection holds the reason.
  const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Copied now, because PQfinish frees the message along with the connection.
  const std::string error = PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
  if (!made) throw std::runtime_error("cannot create the database " + database + ": " + error);
}

}  // namespace zef::testing
