// zefpilot-server under load on loopback, with SQLite and with PostgreSQL (a cluster of its own): the
// flights checked per second and per core, the time from send to answer at 1, 8 and 64 senders at
// once, the boards served per second, and the errors, which must be none. Each sender keeps one
// connection, as a page does.
#include <httplib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "records/flight_check.h"
#include "replay/replay.h"
#include "replay/replay_link.h"
#include "support/child_process.h"
#include "support/postgres_cluster.h"
#include "support/read_file.h"
#include "support/recording.h"

namespace zef {
namespace {

using Clock = std::chrono::steady_clock;
using testing::ChildProcess;
using testing::PostgresCluster;

// Passed to the server as `--checkers` and used again in Measure to divide the total rate into a
// rate for one checker.
constexpr int kCheckers = 2;

// A flight of its own for each pilot: the sign-in, a sweep of the field until the asteroid strikes,
// the crash, and Esc at the debriefing.
std::string Flight(int pilot) {
  std::string script = "start 12:00:00.00\nidle\ntext 1\nkey Enter\nidle\ntext Pilot " + std::to_string(pilot) +
                       "\nkey Enter\nidle\ntext Bench\nkey Enter\n";
  // `at` runs from 4 to 116 in steps of 8, so there are 15 sweeps. The first holds Left from 4 to
  // 6, Right from 6 to 10 and Left from 10 to 12. Each sweep ends at the time the next begins, so
  // the times in the script never run backwards.
  for (int at = 4; at < 124; at += 8) {
    script += "at " + std::to_string(at) + "\ndown Left\nat " + std::to_string(at + 2) + "\nup Left\ndown Right\nat " +
              std::to_string(at + 6) + "\nup Right\ndown Left\nat " + std::to_string(at + 8) + "\nup Left\n";
  }
  script += "wait 10\nkey Space\nidle\nkey Esc\n";
  // The script is recorded, read back as a replay and packed as a link. That link is the form
  // CheckFlight takes here and the body that SendAll posts.
  const Result<Replay> replay = ReplayOfRecording(testing::RecordingOf(script), "bench");
  return *MakeReplayLink(replay->script, replay->end);
}

// The processor time of every thread of process `pid` so far, from the scheduler's own count (in ns).
double CpuSecondsOf(pid_t pid) {
  double seconds = 0;
  std::error_code error;
  // With `error` passed in, a task folder that cannot be opened gives an empty loop and a result
  // of 0 instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    long long nanos = 0;
    // The first field of schedstat is the time spent on a processor. A thread that ends between
    // the listing and this read adds nothing.
    if (stat >> nanos) seconds += static_cast<double>(nanos) * 1e-9;
  }
  return seconds;
}

// The checks alone, one after another on this thread: what one core checks in a second.
double ChecksPerCoreSecond(const std::vector<std::string>& flights) {
  timespec start{}, end{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  // Needs at least 200 flights, since the index does not wrap. One refusal ends the bench, because
  // a rate that included refused flights would not measure full checks.
  for (std::size_t i = 0; i < 200; ++i) {
    if (!CheckFlight(flights[i], {})) throw std::runtime_error("a bench flight was refused");
  }
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  // The nanosecond difference may be negative, and the sum still comes out right: from 1.9 s to
  // 3.1 s is 2 - 0.8 = 1.2 s, or about 167 checks a second.
  return 200 /
         (static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9);
}

// Runs one server process for as long as the object lives. The constructor returns only once the
// port is known, so Port() is never 0 for a caller.
class Server {
 public:
  Server(const std::filesystem::path& folder, std::vector<std::string> args) {
    // A queue that holds every sender's flight: the bench measures checks, not refusals.
    args.insert(args.begin(), {"--listen", "127.0.0.1:0", "--rate", "100000", "--checkers", std::to_string(kCheckers),
                               "--queue", "128"});
    const std::filesystem::path log = folder / "server.log";
    // Both servers of a run log to the same path. A log left by the first would match the pattern
    // below and give the second server the wrong port.
    std::filesystem::remove(log);
    m_process = std::make_unique<ChildProcess>(ZEF_SERVER_BINARY, args, log);
    static const std::regex kListening(R"(listening on http://127\.0\.0\.1:(\d+)/)");
    // Port 0 lets the system pick a free port, so the log is the only place to learn it. It is
    // polled every 10 ms, for about 10 s at most.
    for (int i = 0; i < 1000 && m_port == 0; ++i) {
      std::smatch match;
      const std::string text = testing::ReadFile(log);
      if (std::regex_search(text, match, kListening)) m_port = std::stoi(match[1]);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (m_port == 0) throw std::runtime_error("zefpilot-server did not start: " + testing::ReadFile(log));
  }
  int Port() const { return m_port; }
  pid_t Pid() const { return m_process->Pid(); }

 private:
  std::unique_ptr<ChildProcess> m_process;
  int m_port = 0;
};

// Takes a copy to sort, so the caller's order stays. The index is cut down, not rounded: for 100
// values, p = 0.99 gives 98.01 and so index 98. `values` must not be empty, or size() - 1 wraps
// around.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// `senders` at once send flights[from..from+count) between them; returns each send's milliseconds.
std::vector<double> SendAll(const Server& server, const std::vector<std::string>& flights, std::size_t from,
                            std::size_t count, int senders, std::atomic<int>& errors) {
  // The senders share this counter, so each flight goes to exactly one of them and a fast sender
  // takes more. Each sender steps it once past the end before it stops.
  std::atomic<std::size_t> next = from;
  std::mutex mutex;
  std::vector<double> millis;
  std::vector<std::thread> threads;
  for (int s = 0; s < senders; ++s) {
    threads.emplace_back([&] {
      httplib::Client client("127.0.0.1", server.Port());
      client.set_read_timeout(std::chrono::seconds(60));
      std::vector<double> mine;
      for (std::size_t i = next++; i < from + count; i = next++) {
        const auto start = Clock::now();
        const httplib::Result result = client.Post("/api/flights", flights[i % flights.size()], "text/plain");
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // An empty result means that no answer came at all. Such a send still has its time in
        // `mine`, so the percentiles include failures.
        if (!result || result->status != 201) ++errors;
      }
      // Each sender merges its times once, after its last send, so waiting for the lock never
      // falls inside a measured time.
      std::lock_guard lock(mutex);
      millis.insert(millis.end(), mine.begin(), mine.end());
    });
  }
  // The threads hold references to this function's locals, so they must end before it returns.
  for (std::thread& thread : threads) thread.join();
  return millis;
}

void Measure(const char* name, const Server& server, const std::vector<std::string>& flights) {
  std::atomic<int> errors = 0;
  // Carried from round to round, so the rounds send flights 0 to 99, 100 to 499 and 500 to 899,
  // and no flight goes twice to the same server.
  std::size_t next = 0;
  std::printf("%s, %d checkers:\n", name, kCheckers);
  for (const int senders : {1, 8, 64}) {
    const std::size_t count = senders == 1 ? 100 : 400;
    const double cpuBefore = CpuSecondsOf(server.Pid());
    const auto start = Clock::now();
    const std::vector<double> millis = SendAll(server, flights, next, count, senders, errors);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSecondsOf(server.Pid()) - cpuBefore;
    next += count;
    std::printf(
        "  %2d senders: %4zu flights in %.2f s, %6.1f checked/s (%.1f a checker), %6.1f per second of the "
        "server's processor time; send to answer p50 %.1f ms, p99 %.1f ms\n",
        senders, count, seconds, static_cast<double>(count) / seconds, static_cast<double>(count) / seconds / kCheckers,
        static_cast<double>(count) / cpu, Percentile(millis, 0.5), Percentile(millis, 0.99));
  }
  std::atomic<std::size_t> boards = 0;
  std::atomic<bool> stop = false;
  std::vector<std::thread> readers;
  for (int r = 0; r < 8; ++r) {
    readers.emplace_back([&] {
      httplib::Client client("127.0.0.1", server.Port());
      while (!stop) {
        const httplib::Result result = client.Get("/api/hall?board=all&limit=10");
        if (!result || result->status != 200) ++errors;
        ++boards;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  stop = true;
  // A reader sees `stop` only between requests, so the join waits for the last answers. Only then
  // are `boards` and `errors` final.
  for (std::thread& reader : readers) reader.join();
  std::printf("  boards (the best 10, 8 readers): %.0f served/s\n", static_cast<double>(boards) / 2.0);
  std::printf("  errors: %d\n", errors.load());
}

}  // namespace
}  // namespace zef

int main() {
  using namespace zef;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zef_bench_server_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<std::string> flights;
  // 900 is the sum of Measure's rounds, 100 + 400 + 400. With fewer, SendAll's index would wrap
  // and send flights again.
  for (int i = 0; i < 900; ++i) flights.push_back(Flight(i));
  std::printf("zefpilot-server on loopback, %u cores here (shared), %zu distinct flights of about 75 s each\n",
              std::thread::hardware_concurrency(), flights.size());
  std::printf("checks alone (CheckFlight on one thread): %.0f flights checked per second of a core\n",
              ChecksPerCoreSecond(flights));
  {
    const Server server(folder, {"--data", (folder / "sqlite").string()});
    Measure("SQLite (WAL, synchronous=FULL)", server, flights);
  }
  if (const auto why = PostgresCluster::Unavailable()) {
    std::printf("PostgreSQL: not measured: %s\n", why->c_str());
  } else {
    PostgresCluster cluster(folder / "pg");
    cluster.CreateDatabase("hall");
    // Declared after the cluster and so destroyed before it: the server stops while its database
    // is still there.
    const Server server(folder, {"--database", cluster.Url("hall")});
    Measure("PostgreSQL (a local cluster, on a Unix socket)", server, flights);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
