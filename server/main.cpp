// zefpilot-server: everyone's hall of fame, which replays every flight before it ranks it.
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "console/font_licence.h"
#include "records/data_folder.h"
#include "server/api.h"
#include "server/migrations.h"
#include "server/options.h"
#include "server/postgres_database.h"
#include "server/sqlite_database.h"

namespace {

using namespace zef;

// A server holds a descriptor for each connection: as many as the system allows this process.
rlim_t RaiseOpenFileLimit() {
  // The soft limit is raised to the hard one. If that is refused, the limit is read again, because
  // the struct then holds the value asked for, not the one in force. When nothing can be read,
  // 1024 is assumed.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
  files.rlim_cur = files.rlim_max;
  if (::setrlimit(RLIMIT_NOFILE, &files) != 0) ::getrlimit(RLIMIT_NOFILE, &files);
  return files.rlim_cur;
}

// Opens PostgreSQL when a URI was given, otherwise the SQLite file in the named or default data
// folder. On success `where` holds the phrase for the start-up message, which leaves the URI out.
Result<std::unique_ptr<Database>> OpenDatabase(const ServerOptions& options, std::string& where) {
  if (options.database) {
    Result<std::unique_ptr<PostgresDatabase>> postgres = PostgresDatabase::Open(*options.database);
    if (!postgres) return Failure{postgres.Error()};
    where = "on PostgreSQL";
    return std::unique_ptr<Database>(std::move(*postgres));
  }
  Result<std::filesystem::path> folder = options.data ? std::filesystem::path(*options.data) : DataFolder();
  if (!folder) return Failure{folder.Error() + ": name the folder with --data"};
  if (const Result<void> made = MakePrivateFolder(*folder); !made) return Failure{made.Error()};
  const std::filesystem::path file = *folder / "flights.sqlite3";
  Result<std::unique_ptr<SqliteDatabase>> sqlite = SqliteDatabase::Open(file);
  if (!sqlite) return Failure{sqlite.Error()};
  where = "in SQLite at " + file.string();
  return std::unique_ptr<Database>(std::move(*sqlite));
}

// Runs the server from start to stop and returns the exit code. The objects below hold references
// to earlier ones, so their order matters: the database outlives the store, and both outlive the
// server's run.
int Serve(const ServerOptions& options) {
  // Otherwise a write to a connection whose other end has closed could end the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  // SIGTERM and SIGINT go to one thread of their own, which stops the server; every thread started
  // from here on inherits the mask.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  const rlim_t files = RaiseOpenFileLimit();

  std::string where;
  Result<std::unique_ptr<Database>> database = OpenDatabase(options, where);
  if (database) {
    // The schema is brought up to date before anything reads the flights; a failure here takes the
    // same way out as a database that did not open.
    if (const Result<int> migrated = Migrate(**database); !migrated) database = Failure{migrated.Error()};
  }
  if (!database) {
    std::cerr << "zefpilot-server: " << database.Error() << "\n";
    return 1;
  }
  FlightStore store(**database);
  const std::filesystem::path pageFolder = options.page.value_or(ZEF_SERVER_PAGE_DIR);
  const PageFiles page = PageFiles::List(pageFolder);
  if (page.Count() == 0) {
    std::cerr << "zefpilot-server: no page in " << pageFolder
              << " (make web builds it; --page names another): serving the API alone\n";
  }
  // hardware_concurrency may return 0 when the count is unknown, so at least one checker is kept.
  // With 4 checkers and no --queue, 32 flights may wait.
  const int checkers =
      options.checkers > 0 ? options.checkers : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  CheckPool checks(checkers, static_cast<std::size_t>(options.queue > 0 ? options.queue : 8 * checkers),
                   {kDefaultMaxTime, options.checkSeconds});
  RateLimit rate(options.rate);

  HttpLimits limits;
  // The option is in seconds and may be a fraction: 0.1 becomes 100 milliseconds.
  limits.readTimeout = std::chrono::milliseconds(static_cast<long long>(options.readTimeout * 1000));
  // Room for the database's connections, the page's files and the server's own descriptors.
  limits.maxConnections =
      std::min<std::size_t>(static_cast<std::size_t>(options.maxConnections), files > 128 ? files - 96 : 32);
  // The server takes its connection limit when constructed, so the limits must be final here. With
  // 1024 descriptors the cap is 928, even if the option asks for 4096; with 128 or fewer it is 32.
  HttpServer http(limits);
  HallApi api(store, checks, rate, page, {16 * 1024, options.trustedProxy});
  api.Install(http);
  // Binding comes before the stopper starts, so a failure can return with no thread left to join.
  const Result<int> port = http.Bind(options.host, options.port);
  if (!port) {
    std::cerr << "zefpilot-server: " << port.Error() << "\n";
    return 1;
  }
  const bool v6 = options.host.find(':') != std::string::npos;
  std::cerr << "zefpilot-server: listening on http://" << (v6 ? "[" + options.host + "]" : options.host) << ":" << *port
            << "/ with " << checkers << " checkers, the hall " << where << "\n";

  // sigwait takes a signal that stays blocked in the other threads. Because this is an ordinary
  // thread and not a signal handler, it may print and call Stop freely.
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stops, &received);
    std::cerr << "zefpilot-server: stopping\n";
    http.Stop();
  });
  const bool served = http.Serve();
  if (!served) ::kill(::getpid(), SIGTERM);  // the listening socket failed: let the stopper end too
  // The thread uses `http` and `stops` by reference and must end before they do; destroying a
  // thread not yet joined would also terminate the process.
  stopper.join();
  return served ? 0 : 1;
}

}  // namespace

// Exit codes: 2 for arguments that cannot be read, 1 for a server that could not start or whose
// listening failed, 0 otherwise.
int main(int argc, char** argv) {
  const Result<ServerOptions> options = ParseServerOptions({argv + 1, argv + argc});
  if (!options) {
    std::cerr << "zefpilot-server: " << options.Error() << "\nTry zefpilot-server --help.\n";
    return 2;
  }
  if (options->help) {
    std::cout << ServerUsage();
    return 0;
  }
  if (options->version) {
    std::cout << "zefpilot-server " ZEF_VERSION "\n" << kLicenceNotice;
    return 0;
  }
  return Serve(*options);
}
