// A disk that fills while the hall of fame or a recording is written, made to happen for real in a
// child process: a small tmpfs of its own, or else a limit on the size of a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "records/child_process.h"
#include "records/flights.h"
#include "records/hall_of_fame_commands.h"
#include "records/recent_runs.h"
#include "records/recording_file.h"
#include "tests/app/zefpilot_fixture.h"
#include "tests/support/read_file.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using testing::WaitFor;

class FullDisk : public testing::ZefPilot {};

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
TEST_F(FullDisk, LeavesTheHallAsItWasAndNoRecordingCutShort) {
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
