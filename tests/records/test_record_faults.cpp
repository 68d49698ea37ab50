// Each fault that lost or broke a record, made to happen for real: two processes that save the hall at
// the same moment, a holder of the hall's lock that holds on or is killed in its save, and a disk that
// fills while the hall or a recording is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "records/flights.h"
#include "records/hall_of_fame_commands.h"
#include "records/hall_of_fame_file.h"
#include "records/recent_runs.h"
#include "tests/app/zefpilot_fixture.h"
#include "tests/support/read_file.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::Flight;

class RecordFaults : public testing::ZefPilot {};

// What a test's child process printed, and what it ended with, once it has ended.
int WaitFor(pid_t child) {
  int raw = 0;
  if (::waitpid(child, &raw, 0) != child) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A child that runs `body` once `go` is closed by the parent, its output into `log`.
pid_t Fork(const std::function<int()>& body, const int go[2], const fs::path& log) {
  std::fflush(nullptr);  // nothing of the test's own output twice
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  ::close(go[1]);
  char byte = 0;
  (void)!::read(go[0], &byte, 1);
  ::_exit(body());
}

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
TEST_F(RecordFaults, TwoProcessesSavingTheHallAtOnceLoseNoEntry) {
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
TEST_F(RecordFaults, ASecondProcessWaitsForTheHallsLockOrGivesUpWithAMessage) {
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

// A disk of its own for a child of the test, made full on demand: a small tmpfs in a mount namespace of
// the child's (as root, or in a user namespace of its own), or else a limit on the size of any file it
// writes, past which a write fails as on a full disk.
class SmallDisk {
 public:
  // Makes `folder` the small disk; fails with why neither way is open here.
  static Result<SmallDisk> Make(const fs::path& folder) {
    std::string why;
    if (TmpfsAt(folder, why)) return SmallDisk(folder, true);
    std::signal(SIGXFSZ, SIG_IGN);  // a file grown past the limit fails its write instead of ending the process
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_max > kFileLimit) return SmallDisk(folder, false);
    return Failure{"neither a tmpfs (" + why + ") nor a file-size limit can be had"};
  }

  std::string How() const { return m_tmpfs ? "a tmpfs of 256 KiB" : "a file-size limit of 1 KiB"; }
  // What a write that finds the disk full fails with.
  std::string Error() const { return std::strerror(m_tmpfs ? ENOSPC : EFBIG); }

  // The disk is full from now on.
  void Fill() const {
    if (!m_tmpfs) {
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = kFileLimit;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      return;
    }
    const int fd = ::open((m_folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }

  // Room again, for the child's report.
  void Empty() const {
    if (m_tmpfs) {
      ::unlink((m_folder / "filler").c_str());
      return;
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }

 private:
  static constexpr rlim_t kFileLimit = 1024;

  SmallDisk(fs::path folder, bool tmpfs) : m_folder(std::move(folder)), m_tmpfs(tmpfs) {}

  static bool Mount(const fs::path& folder, std::string& why) {
    // Private, so that nothing of it reaches the test's own mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") != 0) {
      why = std::string("mount: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

  static bool TmpfsAt(const fs::path& folder, std::string& why) {
    if (::unshare(CLONE_NEWNS) == 0) return Mount(folder, why);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      why = std::string("unshare: ") + std::strerror(errno);
      return false;
    }
    testing::WriteFile("/proc/self/setgroups", "deny");
    testing::WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    testing::WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return Mount(folder, why);
  }

  fs::path m_folder;
  bool m_tmpfs;
};

// The names in `folder` but the filler, in order.
std::string Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename() != "filler") names.insert(entry.path().filename().string());
  }
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
  return list;
}

// What `body` prints on the standard output and error.
std::string Printed(const fs::path& file, const std::function<void()>& body) {
  std::fflush(nullptr);
  const int out = ::dup(STDOUT_FILENO), err = ::dup(STDERR_FILENO);
  const int to = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(to, STDOUT_FILENO);
  ::dup2(to, STDERR_FILENO);
  ::close(to);
  body();
  std::cout.flush();
  std::fflush(nullptr);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(out);
  ::close(err);
  return testing::ReadFile(file);
}

// A hall in the data folder `disk` with the crashed flight, entered from its recording in `outside`;
// its text.
std::string HallWithTheCrash(const fs::path& disk, const fs::path& outside) {
  ::setenv("XDG_DATA_HOME", disk.c_str(), 1);
  testing::WriteFile(outside / "crashed.zs", testing::CrashedFlight().recording);
  Printed(outside / "entered",
          [&] { EnterWindowFlight(testing::CrashedFlight().log, outside / "crashed.zs", std::time(nullptr)); });
  return testing::ReadFile(disk / "zefpilot" / "hall-of-fame.txt");
}

// Whether the hall in `disk` is still the text `before`, and the files beside it.
std::string HallAfter(const fs::path& disk, const std::string& before) {
  const std::string after = testing::ReadFile(disk / "zefpilot" / "hall-of-fame.txt");
  return std::string("hall: ") + (after == before && !before.empty() ? "as it was" : "changed") +
         "\nfiles: " + Names(disk / "zefpilot");
}

// The disk fills while the hall or a recording is written: the hall stays as it was, with nothing left
// beside it; a recent run cut short is removed (and so never offered to the hall), the player's own
// --record file stays, and each says why.
TEST_F(RecordFaults, AFullDiskLeavesTheHallAsItWasAndNoRecordingCutShort) {
  const fs::path full = m_dir / "full";
  const struct {
    const char* what;
    std::string (*fault)(const fs::path& disk, const fs::path& outside, const SmallDisk& small);
    std::vector<std::string> observed;  // {error} stands for what a write on a full disk fails with
  } cases[] = {
      {"a window's flight enters the hall",
       [](const fs::path& disk, const fs::path& outside, const SmallDisk& small) {
         const std::string before = HallWithTheCrash(disk, outside);
         testing::WriteFile(outside / "won.zs", testing::WonFlight().recording);
         small.Fill();
         const std::string said = Printed(outside / "said", [&] {
           EnterWindowFlight(testing::WonFlight().log, outside / "won.zs", std::time(nullptr));
         });
         return HallAfter(disk, before) + "\nsaid: " + said;
       },
       {"hall: as it was", "files: hall-of-fame.txt hall-of-fame.txt.lock",
        "said: zefpilot: warning: the flight does not enter the hall of fame: cannot write the hall of fame",
        "{error} (it stays as it was)"}},
      {"an import into the hall",
       [](const fs::path& disk, const fs::path& outside, const SmallDisk& small) {
         const std::string before = HallWithTheCrash(disk, outside);
         testing::WriteFile(outside / "import.txt", testing::HallText({testing::WonFlight().entry}));
         small.Fill();
         int status = 0;
         const std::string said =
             Printed(outside / "said", [&] { status = ImportHallOfFame((outside / "import.txt").string()); });
         return HallAfter(disk, before) + "\nstatus " + std::to_string(status) + "\nsaid: " + said;
       },
       {"hall: as it was", "files: hall-of-fame.txt hall-of-fame.txt.lock", "status 1",
        "said: zefpilot: cannot write the hall of fame", "{error} (it stays as it was)"}},
      {"a recent run",
       [](const fs::path& disk, const fs::path&, const SmallDisk& small) {
         const fs::path runs = disk / "runs";
         fs::create_directories(runs);
         for (const char* old : {"20260101-120000.zs", "20260102-120000.zs"}) testing::WriteFile(runs / old, "# old\n");
         Result<std::unique_ptr<RecordingFile>> run = OpenRecentRun(runs, std::time(nullptr));
         if (!run) return "cannot open a run: " + run.Error();
         (*run)->Out() << "# A ZEF Pilot session\n";
         small.Fill();
         (*run)->Out() << testing::WonFlight().recording;
         const Result<void> finished = (*run)->Finish();
         return (finished ? std::string("finished whole") : "finished: " + finished.Error()) +
                "\nfiles: " + Names(runs);
       },
       {"could not be written whole: {error}; it is removed, and its flight does not enter the hall of fame",
        "files: 20260101-120000.zs 20260102-120000.zs"}},
      {"the player's --record file",
       [](const fs::path& disk, const fs::path&, const SmallDisk& small) {
         Result<std::unique_ptr<RecordingFile>> record = RecordingFile::Create(disk / "session.zs");
         if (!record) return "cannot open the recording: " + record.Error();
         small.Fill();
         (*record)->Out() << testing::WonFlight().recording;
         const Result<void> finished = (*record)->Finish();
         return (finished ? std::string("finished whole") : "finished: " + finished.Error()) +
                "\nfiles: " + Names(disk);
       },
       {"could not be written whole: {error}; its flight does not enter the hall of fame", "files: session.zs"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(full);
    fs::create_directories(full);
    const fs::path outside = m_dir / "outside";
    fs::create_directories(outside);
    const fs::path report = m_dir / "report";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Result<SmallDisk> disk = SmallDisk::Make(full);
      std::string text =
          disk ? disk->How() + "\n" + disk->Error() + "\n" + c.fault(full, outside, *disk) : "skip\n" + disk.Error();
      if (disk) disk->Empty();
      testing::WriteFile(report, text);
      ::_exit(0);
    }
    ASSERT_EQ(WaitFor(child), 0);
    const std::string text = testing::ReadFile(report);
    const std::size_t first = text.find('\n'), second = text.find('\n', first + 1);
    ASSERT_NE(second, std::string::npos) << text;
    if (text.starts_with("skip\n")) GTEST_SKIP() << "no full disk can be made here: " << text.substr(first + 1);
    const std::string how = text.substr(0, first), error = text.substr(first + 1, second - first - 1);
    const std::string observed = text.substr(second + 1);
    std::cout << c.what << ", on " << how << ":\n" << observed << "\n";
    for (std::string expected : c.observed) {
      if (const std::size_t at = expected.find("{error}"); at != std::string::npos) expected.replace(at, 7, error);
      EXPECT_NE(observed.find(expected), std::string::npos) << "expected \"" << expected << "\" in\n" << observed;
    }
  }
}

}  // namespace
}  // namespace zef
