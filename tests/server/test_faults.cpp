// The server's faults made real: SIGKILL in the middle of a burst of sends, PostgreSQL stopped and
// started again under a burst, two servers on one PostgreSQL, a thousand idle connections, senders
// that trickle a byte a second, and more flights at once than the checks take.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/api_client.h"
#include "server/server_under_test.h"
#include "support/postgres_cluster.h"
#include "support/read_file.h"

namespace zef {
namespace {

using namespace std::chrono_literals;
using testing::Answer;
using testing::Get;
using testing::LinkOf;
using testing::PostgresCluster;
using testing::Send;
using testing::ServerUnderTest;
using testing::ShortFlight;
using Clock = std::chrono::steady_clock;

// Flights of `count` pilots, "Pilot 0" on: one link each.
std::vector<std::string> Flights(int count) {
  std::vector<std::string> links;
  // Index i and the name "Pilot i" stand for each other in the tests below. Different names make
  // different flights, so no two of these may be merged into one entry.
  for (int i = 0; i < count; ++i) links.push_back(LinkOf(ShortFlight("Pilot " + std::to_string(i), "Burst")));
  return links;
}

std::multiset<std::string> PilotsOnTheBoard(const ServerUnderTest& server) {
  const Answer board = Get(server, "/api/hall?limit=100");
  // A multiset keeps repeats, so a flight entered twice shows as a count of 2. The limit of 100
  // above is the highest the server takes, and a burst has to stay within it to be seen whole.
  std::multiset<std::string> pilots;
  for (const auto& entry : board.json["entries"]) pilots.insert(entry["pilot"].get<std::string>());
  return pilots;
}

std::unique_ptr<PostgresCluster> Cluster() {
  // The process id keeps test programs that run at once apart. Two calls in one process give the
  // same path, so one cluster must be gone before the next is made.
  return std::make_unique<PostgresCluster>(std::filesystem::current_path() / ("pg-" + std::to_string(::getpid())));
}

// Sends flights[i] for each i of `order` from `threads` threads at once; each answer's status by i.
std::map<int, int> Burst(const ServerUnderTest& server, const std::vector<std::string>& flights, int threads,
                         const std::function<void(int index, int status)>& heard = {}) {
  std::mutex mutex;
  std::map<int, int> statuses;
  std::atomic<int> next = 0;
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t) {
    senders.emplace_back([&] {
      // next++ hands an index to one thread and no other. With 40 flights and 8 threads the
      // counter ends at 48, as each thread takes one number past the end before it stops.
      for (int i = next++; i < static_cast<int>(flights.size()); i = next++) {
        const int status = Send(server, flights[static_cast<std::size_t>(i)]).status;
        {
          // Held for the map alone: heard runs outside the lock and on several threads at once, so
          // it must guard what it touches. A call that blocks holds up its own sender and not the
          // others.
          std::lock_guard lock(mutex);
          statuses[i] = status;
        }
        if (heard) heard(i, status);
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  return statuses;
}

TEST(ServerFaults, KilledInABurstItKeepsEveryFlightItAnswered201AndASoundDatabase) {
  const std::filesystem::path folder = testing::TestFolder();
  const std::vector<std::string> flights = Flights(40);
  const std::vector<std::string> args = {"--data", (folder / "data").string(), "--rate", "100000"};
  auto server = std::make_unique<ServerUnderTest>(folder, args);
  std::atomic<int> entered = 0;
  std::once_flag killed;
  const std::map<int, int> statuses = Burst(*server, flights, 8, [&](int, int status) {
    // One thread alone sees ++entered reach 12, so the kill falls while other senders may have
    // requests under way. Sends that find the server gone are recorded with status 0.
    if (status == 201 && ++entered == 12) std::call_once(killed, [&] { server->Kill(); });
  });
  std::set<std::string> answered;
  for (const auto& [i, status] : statuses) {
    if (status == 201) answered.insert("Pilot " + std::to_string(i));
  }
  ASSERT_GE(answered.size(), 12U);
  ASSERT_LT(answered.size(), flights.size()) << "the kill came after the burst";

  // Opened while no server runs, so the check sees what the kill left behind, and closed before
  // the new server starts on the same files.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "data" / "flights.sqlite3").c_str(), &db), SQLITE_OK);
  std::string integrity;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0];
        // Returning 0 asks SQLite for the next row. A sound database gives the single row ok; rows
        // about damage would be added to the same text and make it differ.
        return 0;
      },
      &integrity, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(integrity, "ok");

  server = std::make_unique<ServerUnderTest>(folder, args);
  const std::multiset<std::string> kept = PilotsOnTheBoard(*server);
  // A flight whose answer was lost may or may not be on the board, so the check goes one way: from
  // the answers to the board.
  for (const std::string& pilot : answered) EXPECT_EQ(kept.count(pilot), 1U) << pilot << " was answered 201";
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), kept.size()) << "no flight twice";
}

TEST(ServerFaults, PostgresGoneIs503AndTheServerRecoversWhenItIsBack) {
  if (const auto why = PostgresCluster::Unavailable()) GTEST_SKIP() << *why;
  const std::filesystem::path folder = testing::TestFolder();
  const auto cluster = Cluster();
  cluster->CreateDatabase("hall");
  const ServerUnderTest server(folder, {"--database", cluster->Url("hall"), "--rate", "100000"});
  const std::vector<std::string> flights = Flights(30);

  // The burst runs on its own thread while this one steers it through these flags: after five
  // entries the cluster is stopped, after two 503s the server is questioned, then the cluster is
  // started and the senders are released.
  std::atomic<int> entered = 0;
  std::atomic<int> refused = 0;
  std::atomic<bool> gone = false;
  std::atomic<bool> back = false;
  std::map<int, int> statuses;
  std::thread burst([&] {
    // The wait sits in heard, before a sender takes its next index, so held senders do not use up
    // the 30 flights while the database is away.
    statuses = Burst(server, flights, 2, [&](int, int status) {
      if (status == 201) ++entered;
      if (status == 503) ++refused;
      // Each sender waits while the cluster is gone until it has heard a 503, then until it is back.
      while (gone && !back && refused > 0) std::this_thread::sleep_for(5ms);
    });
  });
  while (entered < 5) std::this_thread::sleep_for(1ms);
  cluster->Stop();
  gone = true;
  while (refused < 2) std::this_thread::sleep_for(1ms);
  const Answer health = Get(server, "/healthz");
  EXPECT_EQ(health.status, 503);
  EXPECT_EQ(health.json["error"], "The hall's database cannot be reached.");
  const Answer board = Get(server, "/api/hall");
  EXPECT_EQ(board.status, 503);
  EXPECT_EQ(board.Header("Retry-After"), "5");
  cluster->Start();
  back = true;
  // The burst thread writes statuses, so the map may be read once that thread has joined.
  burst.join();

  // The same server process is asked, without a restart, so it must have found the database again
  // by itself.
  EXPECT_EQ(Get(server, "/healthz").status, 200);
  std::set<std::string> answered;
  int refusedThenSent = 0;
  for (const auto& [i, status] : statuses) {
    // A status of 0 would mean that the server gave no answer; losing the database must not lead
    // to that.
    EXPECT_TRUE(status == 201 || status == 503) << i << ": " << status;
    if (status == 503) {
      ASSERT_EQ(Send(server, flights[static_cast<std::size_t>(i)]).status, 201) << "sent again once it is back";
      ++refusedThenSent;
    }
    answered.insert("Pilot " + std::to_string(i));
  }
  EXPECT_GE(refusedThenSent, 2);
  EXPECT_GT(entered, 5) << "flights entered after the cluster came back";
  const std::multiset<std::string> kept = PilotsOnTheBoard(server);
  // By now answered holds the names of the 30 flights, so equal sets mean that none is missing,
  // and the size of the multiset that none is there twice.
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()), answered);
  EXPECT_EQ(kept.size(), flights.size()) << "each once";
}

TEST(ServerFaults, TwoServersOnOnePostgresLoseNothingAndDoubleNothing) {
  if (const auto why = PostgresCluster::Unavailable()) GTEST_SKIP() << *why;
  const std::filesystem::path folder = testing::TestFolder();
  const auto cluster = Cluster();
  cluster->CreateDatabase("hall");
  const std::vector<std::string> args = {"--database", cluster->Url("hall"), "--rate", "100000"};
  const ServerUnderTest first(folder, args);
  const ServerUnderTest second(folder, args);
  const std::vector<std::string> flights = Flights(30);
  // Every flight sent to both servers at once, by two senders.
  std::map<int, nlohmann::json> entries[2];
  std::thread senders[2];
  // Both senders go through the flights in the same order, so the two servers tend to get a flight
  // close together, when a double entry is most likely. Each thread fills its own map, so no lock
  // is needed.
  for (int s = 0; s < 2; ++s) {
    senders[s] = std::thread([&, s] {
      const ServerUnderTest& server = s == 0 ? first : second;
      for (int i = 0; i < static_cast<int>(flights.size()); ++i) {
        const Answer answer = Send(server, flights[static_cast<std::size_t>(i)]);
        EXPECT_EQ(answer.status, 201) << answer.body;
        entries[s][i] = answer.json["entry"];
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  for (int i = 0; i < static_cast<int>(flights.size()); ++i) {
    // The entry holds its id, so equal entries mean one stored flight and not two alike. The place
    // is not compared, as other flights may enter between the two answers.
    EXPECT_EQ(entries[0][i], entries[1][i]) << "both servers answered with the one entry of flight " << i;
  }
  for (const ServerUnderTest* server : {&first, &second}) {
    const std::multiset<std::string> kept = PilotsOnTheBoard(*server);
    EXPECT_EQ(kept.size(), flights.size());
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), flights.size());
  }
}

TEST(ServerFaults, AThousandIdleConnectionsDoNotStopOthersBeingServed) {
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  // Set before the server starts, as a child process takes over its parent's limits and needs
  // descriptors for its side of the connections. The soft limit becomes the hard limit or 4096,
  // whichever is smaller.
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
  ::setrlimit(RLIMIT_NOFILE, &files);
  ASSERT_GE(files.rlim_cur, 1100U) << "the test needs descriptors for 1,000 connections";
  const std::filesystem::path folder = testing::TestFolder();
  const ServerUnderTest server(folder, {"--data", (folder / "data").string()});
  std::vector<int> idle;
  // The even ones send 33 bytes, a head without its closing blank line, so the request stays
  // unfinished; the odd ones send nothing.
  for (int i = 0; i < 1000; ++i) {
    const int sock = testing::Connect(server.Port());
    ASSERT_GE(sock, 0) << i;
    // Half of them begin a request and say no more.
    if (i % 2 == 0) (void)!::send(sock, "GET /api/hall HTTP/1.1\r\nHost: x\r\n", 33, MSG_NOSIGNAL);
    idle.push_back(sock);
  }
  const auto start = Clock::now();
  const Answer sent = Send(server, LinkOf(ShortFlight("Viper", "Top")));
  EXPECT_EQ(sent.status, 201) << sent.body;
  EXPECT_EQ(Get(server, "/api/hall").status, 200);
  EXPECT_LT(Clock::now() - start, 2s) << "served beside a thousand idle connections";
  for (const int sock : idle) ::close(sock);
}

TEST(ServerFaults, ConnectionsPastTheLimitAreAnswered503AtOnce) {
  const std::filesystem::path folder = testing::TestFolder();
  const ServerUnderTest server(folder, {"--data", (folder / "data").string(), "--max-connections", "20"});
  std::vector<int> held;
  for (int i = 0; i < 20; ++i) held.push_back(testing::Connect(server.Port()));
  std::this_thread::sleep_for(100ms);  // each taken by a thread of its own
  // The wait is 2 s instead of the 10 s Exchange() takes by default, so a refusal that comes late
  // fails the test.
  const std::string answer = testing::Exchange(server.Port(), "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n", 2);
  EXPECT_EQ(testing::StatusOf(answer), 503) << answer;
  EXPECT_NE(answer.find("as many connections as it can take"), std::string::npos) << answer;
  for (const int sock : held) ::close(sock);
}

TEST(ServerFaults, ASenderThatTricklesAByteASecondIsCutAtTheReadTimeout) {
  const std::filesystem::path folder = testing::TestFolder();
  const ServerUnderTest server(folder, {"--data", (folder / "data").string(), "--read-timeout", "1"});
  // The first text is sent in one go, the second a byte a second. At that pace the body alone
  // would take 100 s, so the time limit has to cover the head or body as a whole and not start
  // again with each byte.
  const struct {
    std::string name;
    std::string whole;
    std::string trickled;
  } cases[] = {
      {"a body", "POST /api/flights HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\n",
       std::string(100, 'A')},
      {"a head", "", "POST /api/flights HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nAAAA"},
  };
  std::vector<std::thread> senders;
  for (const auto& c : cases) {
    senders.emplace_back([&server, &c] {
      const int sock = testing::Connect(server.Port());
      const auto start = Clock::now();
      (void)!::send(sock, c.whole.data(), c.whole.size(), MSG_NOSIGNAL);
      std::string answer;
      for (const char byte : c.trickled) {
        // On a connection the server has closed, MSG_NOSIGNAL makes send() fail instead of ending
        // the test program with SIGPIPE.
        if (::send(sock, &byte, 1, MSG_NOSIGNAL) != 1) break;
        char buffer[1024];
        const auto second = Clock::now() + 1s;
        while (Clock::now() < second) {
          pollfd fd{sock, POLLIN, 0};
          if (::poll(&fd, 1, 50) <= 0) continue;
          const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
          if (got <= 0) break;
          answer.append(buffer, static_cast<std::size_t>(got));
        }
        if (!answer.empty()) break;
      }
      // The answer may have begun at the very end of a second: the rest of it comes before the close.
      for (const auto until = Clock::now() + 2s; !answer.empty() && Clock::now() < until;) {
        pollfd fd{sock, POLLIN, 0};
        if (::poll(&fd, 1, 50) <= 0) continue;
        char buffer[1024];
        const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
      }
      const auto took = Clock::now() - start;
      ::close(sock);
      EXPECT_EQ(testing::StatusOf(answer), 408) << c.name << ":\n" << answer;
      EXPECT_NE(answer.find("did not arrive in time"), std::string::npos) << answer;
      EXPECT_LT(took, 3s) << c.name;
    });
  }
  const auto start = Clock::now();
  EXPECT_EQ(Get(server, "/healthz").status, 200);
  EXPECT_LT(Clock::now() - start, 500ms) << "served while the trickles go on";
  for (std::thread& sender : senders) sender.join();
}

TEST(ServerFaults, MoreFlightsAtOnceThanTheChecksTakeAre503) {
  const std::filesystem::path folder = testing::TestFolder();
  // One checker and a queue of one leave room for two flights, one in the check and one waiting.
  // Hence at least two 201s are expected, and at least one 503 among the 32.
  const ServerUnderTest server(
      folder, {"--data", (folder / "data").string(), "--checkers", "1", "--queue", "1", "--rate", "100000"});
  // The 32 threads send the same link. A repeat is answered 201 like the first, so a 201 means
  // that the server took the flight, not that it is new.
  const std::string won = LinkOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / "tests/web/scripts/win.zs"));
  std::atomic<int> ready = 0;
  std::mutex mutex;
  std::multiset<int> statuses;
  std::vector<std::thread> senders;
  for (int i = 0; i < 32; ++i) {
    senders.emplace_back([&] {
      httplib::Client client = server.Client();
      client.Get("/healthz");  // connected before the rush
      // The last thread to arrive lets the others go, so the posts start close together.
      ++ready;
      while (ready < 32) std::this_thread::yield();
      const Answer answer = testing::AnswerOf(client.Post("/api/flights", won, "text/plain"));
      std::lock_guard lock(mutex);
      statuses.insert(answer.status);
      if (answer.status == 503) {
        EXPECT_EQ(answer.Header("Retry-After"), "1");
        EXPECT_EQ(answer.json["error"], "Every check is busy: send the flight again in a moment.");
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  EXPECT_GE(statuses.count(201), 2U);
  EXPECT_GE(statuses.count(503), 1U);
  // No third status may turn up; a dropped connection would count as 0 and fail this sum.
  EXPECT_EQ(statuses.count(201) + statuses.count(503), 32U);
}

}  // namespace
}  // namespace zef
