// The player's recent runs: where they go, their names and rights, and that only the latest are kept,
// by the order they were made in, whatever the clock said.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/recent_runs.h"
#include "tests/support/read_file.h"
#include "tests/support/shell.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// 2026-03-04 05:06:07 local time.
std::time_t AMoment() {
  std::tm local{};
  local.tm_year = 126;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Sets an environment variable for one test and puts it back after.
class Variable {
 public:
  Variable(const char* name, const char* value) : m_name(name) {
    if (const char* was = std::getenv(name)) m_was = was;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Variable() {
    if (m_was) {
      ::setenv(m_name, m_was->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  std::optional<std::string> m_was;
};

class RecentRuns : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = testing::TemporaryFolder("zef_runs"); }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(RecentRuns, GoIntoTheDataFolder) {
  {
    const Variable data("XDG_DATA_HOME", "/somewhere/data");
    EXPECT_EQ(*RecentRunsFolder(), fs::path("/somewhere/data/zefpilot/runs"));
  }
  const Variable home("HOME", "/home/pilot");
  for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    const Variable data("XDG_DATA_HOME", unset);
    EXPECT_EQ(*RecentRunsFolder(), fs::path("/home/pilot/.local/share/zefpilot/runs"));
  }
  const Variable noData("XDG_DATA_HOME", nullptr);
  const Variable noHome("HOME", nullptr);
  EXPECT_FALSE(RecentRunsFolder());
}

TEST_F(RecentRuns, AreNumberedInTheOrderTheyWereMadeAndForThePlayersEyesAlone) {
  const fs::path folder = m_dir / "data" / "zefpilot" / "runs";
  for (const char* expected : {"000001-20260304-050607.zs", "000002-20260304-050607.zs", "000003-20260304-050607.zs"}) {
    Result<std::unique_ptr<RecordingFile>> run = OpenRecentRun(folder, AMoment());
    ASSERT_TRUE(run) << run.Error();
    EXPECT_EQ((*run)->Path(), folder / expected);
    (*run)->Out() << "start 12:00:00.00\n";
    EXPECT_TRUE((*run)->Finish());
    EXPECT_EQ(fs::status(folder / expected).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  for (const fs::path& made : {m_dir / "data", m_dir / "data" / "zefpilot", folder}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
}

TEST_F(RecentRuns, OnlyTheLatestTenAreKept) {
  const fs::path folder = m_dir / "runs";
  fs::create_directories(folder);
  // Twelve runs named by their time alone, two of them within one second, and files that are none of ours.
  std::set<std::string> kept;
  for (int day = 1; day <= 11; ++day) {
    const std::string name = "202601" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-120000.zs";
    std::ofstream(folder / name) << "start 12:00:00.00\n";
    if (day >= 4) kept.insert(name);
  }
  std::ofstream(folder / "20260111-120000-2.zs") << "start 12:00:00.00\n";
  kept.insert("20260111-120000-2.zs");
  for (const char* other : {"notes.txt", "my-best.zs", "2026-01-01.zs", "12-20260101-120000.zs"}) {
    std::ofstream(folder / other) << "mine\n";
    kept.insert(other);
  }
  ASSERT_TRUE(OpenRecentRun(folder, AMoment()));
  kept.insert("000001-20260304-050607.zs");
  // The new one, the nine latest before it, and every file that is no recording of ours.
  EXPECT_EQ(Names(folder), kept);
}

// A clock that once ran ahead (or the hour the clocks go back) leaves runs named for a later time; the
// runs made since are the latest all the same, and each is kept from the moment it is made.
TEST_F(RecentRuns, RunsNamedForALaterTimeGoFirst) {
  const struct {
    const char* what;
    std::string (*name)(int i);
  } cases[] = {
      {"named by the time alone, for 2099", [](int i) { return "209912" + std::to_string(10 + i) + "-120000.zs"; }},
      {"numbered, for 2099",
       [](int i) { return "00000" + std::to_string(i) + "-20991231-12000" + std::to_string(i) + ".zs"; }},
      {"named by the time alone, an hour ahead within one second",
       [](int i) { return "20260304-060607" + (i == 0 ? std::string() : "-" + std::to_string(i + 1)) + ".zs"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = m_dir / "runs";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::set<std::string> later;
    for (int i = 0; i < kRecentRuns; ++i) {
      std::ofstream(folder / c.name(i)) << "start 12:00:00.00\n";
      later.insert(c.name(i));
    }
    ASSERT_EQ(Names(folder), later);
    std::vector<std::string> made;
    for (int i = 0; i <= kRecentRuns; ++i) {
      Result<std::unique_ptr<RecordingFile>> run = OpenRecentRun(folder, AMoment());
      ASSERT_TRUE(run) << run.Error();
      made.push_back((*run)->Path().filename().string());
      EXPECT_TRUE(fs::exists((*run)->Path())) << "the run just made is gone: " << made.back();
      (*run)->Out() << "start 12:00:00.00\n";
      EXPECT_TRUE((*run)->Finish());
      EXPECT_EQ(Names(folder).size(), static_cast<std::size_t>(kRecentRuns));
    }
    EXPECT_EQ(Names(folder), std::set<std::string>(made.begin() + 1, made.end())) << "the ten made last are kept";
  }
}

// A window's run is still written while other windows start theirs: it is kept however many come after.
TEST_F(RecentRuns, ARunBeingWrittenIsNeverDeleted) {
  const fs::path folder = m_dir / "runs";
  int toChild[2], fromChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(fromChild), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    Result<std::unique_ptr<RecordingFile>> run = OpenRecentRun(folder, AMoment());
    char go = run ? 'y' : 'n';
    (void)!::write(fromChild[1], &go, 1);
    (void)!::read(toChild[0], &go, 1);  // until the others have started theirs
    if (run) (*run)->Out() << "start 12:00:00.00\n";
    ::_exit(run && (*run)->Finish() ? 0 : 1);
  }
  char ready = 0;
  ASSERT_EQ(::read(fromChild[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  for (int i = 0; i < kRecentRuns + 2; ++i) {
    Result<std::unique_ptr<RecordingFile>> run = OpenRecentRun(folder, AMoment());
    ASSERT_TRUE(run) << run.Error();
    EXPECT_TRUE((*run)->Finish());
  }
  EXPECT_TRUE(fs::exists(folder / "000001-20260304-050607.zs")) << "the first window's run, still being written";
  ASSERT_EQ(::write(toChild[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(testing::ReadFile(folder / "000001-20260304-050607.zs"), "start 12:00:00.00\n");
  // Once written, it is the oldest: the next run takes its place.
  ASSERT_TRUE(OpenRecentRun(folder, AMoment()));
  EXPECT_FALSE(fs::exists(folder / "000001-20260304-050607.zs"));
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
}

TEST_F(RecentRuns, AFolderThatCannotBeMadeSaysWhy) {
  std::ofstream(m_dir / "file") << "in the way\n";
  const Result<std::unique_ptr<RecordingFile>> run = OpenRecentRun(m_dir / "file" / "runs", AMoment());
  ASSERT_FALSE(run);
  EXPECT_EQ(run.Error().rfind("cannot make the folder " + (m_dir / "file" / "runs").string(), 0), 0U) << run.Error();
}

}  // namespace
}  // namespace zef
