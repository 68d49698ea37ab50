// Two processes that change the hall at the same moment, and a holder of the hall's lock that lets go
// late, holds on or is killed in its save: no entry is lost, the hall always reads, and a process that
// waits too long says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <thread>

#include "records/child_process.h"
#include "records/flights.h"
#include "records/hall_of_fame_commands.h"
#include "records/hall_of_fame_file.h"
#include "tests/app/zefpilot_fixture.h"
#include "tests/support/read_file.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::Flight;
using testing::Fork;
using testing::WaitFor;

class HallRaces : public testing::ZefPilot {};

std::set<float> Scores(const fs::path& hallFile, std::string& error) {
  const Result<HallOfFame> hall = LoadHallOfFame(hallFile);
  std::set<float> scores;
  if (!hall) {
    error = hall.Error();
    return scores;
  }
  for (const HallEntry& e : hall->Entries()) scores.insert(e.score);
  return scores;
}

enum class Saver { WindowFlight, Import };

// A process that enters `flight` into the hall of the data folder in `folder` as `saver` does, `delay`
// after `go` is closed, and says what it did into a log of its own; its input and log named by `k`.
class SaverProcess {
 public:
  SaverProcess(const std::string& binary, Saver saver, const Flight& flight, const fs::path& folder, int k)
      : m_binary(binary),
        m_saver(saver),
        m_flight(flight),
        m_data(folder / "data"),
        m_input(folder / ("flight" + std::to_string(k) + (saver == Saver::Import ? ".txt" : ".zs"))),
        m_log(folder / ("saver" + std::to_string(k) + ".log")) {
    testing::WriteFile(m_input, saver == Saver::Import ? testing::HallText({flight.entry}) : flight.recording);
  }

  pid_t Start(const int go[2], microseconds delay) const {
    return Fork(
        [&] {
          ::setenv("XDG_DATA_HOME", m_data.c_str(), 1);
          std::this_thread::sleep_for(delay);
          if (m_saver == Saver::Import) {
            ::execl(m_binary.c_str(), m_binary.c_str(), "--hall-of-fame", "--import", m_input.c_str(), nullptr);
            return 127;
          }
          EnterWindowFlight(m_flight.log, m_input, std::time(nullptr));
          return 0;
        },
        go, m_log);
  }

  // How long it takes on its own, from its start to its end: the least of three runs.
  microseconds Alone() const {
    microseconds least = std::chrono::hours(1);
    for (int run = 0; run < 3; ++run) {
      fs::remove_all(m_data);
      int go[2];
      if (::pipe(go) != 0) return least;
      const pid_t child = Start(go, microseconds(0));
      const auto started = std::chrono::steady_clock::now();
      ::close(go[0]);
      ::close(go[1]);
      WaitFor(child);
      least = std::min(least, std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - started));
    }
    fs::remove_all(m_data);
    return least;
  }

  std::string Log() const { return testing::ReadFile(m_log); }

 private:
  std::string m_binary;
  Saver m_saver;
  const Flight& m_flight;
  fs::path m_data, m_input, m_log;
};

// Two processes enter a flight each into one hall at the same moment, many times over: every flight
// must be there after, and the file must read, whoever came first. Each saves at its end, and the two
// take unlike times (an import replays its flight first), so the later starter waits out the difference,
// and a sweep of 1.5 ms across the trials moves one save over the other.
TEST_F(HallRaces, TwoProcessesSavingTheHallAtOnceLoseNoEntry) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kFewer = 4;  // each zefpilot the sanitizer build starts takes some 100 ms
#else
  constexpr int kFewer = 1;
#endif
  const struct {
    const char* what;
    Saver first, second;
    int trials;
  } races[] = {
      {"two windows' flights", Saver::WindowFlight, Saver::WindowFlight, 100},
      {"two imports", Saver::Import, Saver::Import, 40},
      {"a window's flight beside an import", Saver::WindowFlight, Saver::Import, 40},
  };
  const Flight* flights[] = {&testing::WonFlight(), &testing::CrashedFlight()};
  const std::set<float> both = {flights[0]->entry.score, flights[1]->entry.score};
  ASSERT_EQ(both.size(), 2U);
  constexpr microseconds kSweep(1500);
  for (auto race : races) {
    race.trials /= kFewer;
    const fs::path folder = m_dir / "race";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const SaverProcess savers[] = {{m_binary, race.first, *flights[0], folder, 0},
                                   {m_binary, race.second, *flights[1], folder, 1}};
    const microseconds alone[] = {savers[0].Alone(), savers[1].Alone()};
    int lost = 0, unreadable = 0;
    for (int trial = 0; trial < race.trials; ++trial) {
      fs::remove_all(folder / "data");
      fs::create_directories(folder / "data");
      const microseconds offset = -kSweep / 2 + kSweep * trial / (race.trials - 1);
      int go[2];
      ASSERT_EQ(::pipe(go), 0);
      pid_t children[2];
      for (int k = 0; k < 2; ++k) {
        const microseconds toEndTogether = std::max(alone[0], alone[1]) - alone[k];
        const microseconds swept = k == 0 ? std::max(offset, microseconds(0)) : std::max(-offset, microseconds(0));
        children[k] = savers[k].Start(go, toEndTogether + swept);
        ASSERT_GT(children[k], 0);
      }
      ::close(go[0]);
      ::close(go[1]);
      for (const pid_t child : children) EXPECT_EQ(WaitFor(child), 0);
      std::string error;
      const std::set<float> scores = Scores(folder / "data" / "zefpilot" / "hall-of-fame.txt", error);
      if (!error.empty()) {
        ++unreadable;
        ADD_FAILURE() << race.what << ", trial " << trial << ": " << error;
      } else if (scores != both) {
        ++lost;
        ADD_FAILURE() << race.what << ", trial " << trial << ": an entry is lost; the savers said:\n"
                      << savers[0].Log() << savers[1].Log();
      }
    }
    std::cout << race.what << " (" << alone[0].count() << " and " << alone[1].count() << " us alone): " << race.trials
              << " trials, " << lost << " lost an entry, " << unreadable << " left a hall that does not read\n";
  }
}

// The lock of the hall, held by another process: the second waits for it, within its patience, or
// gives up with a message; a holder killed in its save lets go of it, and what it left is cleared.
TEST_F(HallRaces, ASecondProcessWaitsForTheHallsLockOrGivesUpWithAMessage) {
  constexpr int kKilled = -1, kForever = -2;
  const struct {
    const char* holder;
    int holdsMs;
    milliseconds patience;
    bool taken;
  } cases[] = {
      {"lets go after 100 ms", 100, milliseconds(5000), true},
      {"is killed in the middle of its save", kKilled, milliseconds(5000), true},
      {"holds on", kForever, milliseconds(200), false},
  };
  const fs::path file = m_dir / "zefpilot" / "hall-of-fame.txt";
  const fs::path leftover = file.string() + ".new-Ab12Cd";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      const Result<FileLock> lock = LockHallOfFame(file);
      // Half a hall, as a save cut off before its rename leaves one.
      testing::WriteFile(leftover, testing::HallText({testing::WonFlight().entry}).substr(0, 40));
      (void)!::write(ready[1], lock ? "y" : "n", 1);
      if (c.holdsMs > 0) {
        std::this_thread::sleep_for(milliseconds(c.holdsMs));
        ::_exit(0);
      }
      for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    if (c.holdsMs == kKilled) {
      ::kill(holder, SIGKILL);
      EXPECT_EQ(WaitFor(holder), 128 + SIGKILL);
    }
    const auto asked = std::chrono::steady_clock::now();
    const Result<FileLock> lock = LockHallOfFame(file, c.patience);
    const auto waited = std::chrono::steady_clock::now() - asked;
    if (c.taken) {
      ASSERT_TRUE(lock) << lock.Error();
      if (c.holdsMs > 0) {
        EXPECT_GE(waited, milliseconds(c.holdsMs - 10));
      }
      HallOfFame hall;
      hall.Enter(testing::CrashedFlight().entry);
      EXPECT_TRUE(SaveHallOfFame(file, hall, *lock));
      EXPECT_FALSE(fs::exists(leftover)) << "the half hall that the killed holder left";
      EXPECT_TRUE(LoadHallOfFame(file));
    } else {
      ASSERT_FALSE(lock);
      EXPECT_EQ(lock.Error(), "the hall of fame is busy: another zefpilot has held " + file.string() +
                                  ".lock for 200 ms: try again once it is done");
      EXPECT_GE(waited, c.patience);
      EXPECT_LT(waited, c.patience + milliseconds(1000));
      ::kill(holder, SIGKILL);
    }
    if (c.holdsMs != kKilled) WaitFor(holder);
    ::close(ready[0]);
    ::close(ready[1]);
    fs::remove(leftover);
  }
}

}  // namespace
}  // namespace zef
