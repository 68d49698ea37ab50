// The player's recent runs: where they go, their names and rights, and that only the latest are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "records/recent_runs.h"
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

TEST_F(RecentRuns, AreNamedByTheirTimeAndForThePlayersEyesAlone) {
  const fs::path folder = m_dir / "data" / "zefpilot" / "runs";
  for (const char* expected : {"20260304-050607.zs", "20260304-050607-2.zs", "20260304-050607-3.zs"}) {
    std::ofstream out;
    const Result<fs::path> file = OpenRecentRun(folder, AMoment(), out);
    ASSERT_TRUE(file) << file.Error();
    EXPECT_EQ(*file, folder / expected);
    out << "start 12:00:00.00\n";
    EXPECT_TRUE(out.good());
    EXPECT_EQ(fs::status(*file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
  for (const fs::path& made : {m_dir / "data", m_dir / "data" / "zefpilot", folder}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
}

TEST_F(RecentRuns, OnlyTheLatestTenAreKept) {
  const fs::path folder = m_dir / "runs";
  fs::create_directories(folder);
  // Twelve older runs, two of them within one second, and files that are none of ours.
  std::set<std::string> kept;
  for (int day = 1; day <= 11; ++day) {
    const std::string name = "202601" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-120000.zs";
    std::ofstream(folder / name) << "start 12:00:00.00\n";
    if (day >= 4) kept.insert(name);
  }
  std::ofstream(folder / "20260111-120000-2.zs") << "start 12:00:00.00\n";
  kept.insert("20260111-120000-2.zs");
  for (const char* other : {"notes.txt", "my-best.zs", "2026-01-01.zs"}) {
    std::ofstream(folder / other) << "mine\n";
    kept.insert(other);
  }
  std::ofstream out;
  ASSERT_TRUE(OpenRecentRun(folder, AMoment(), out));
  kept.insert("20260304-050607.zs");
  // The new one, the nine latest before it, and every file that is no recording of ours.
  EXPECT_EQ(Names(folder), kept);
}

TEST_F(RecentRuns, AFolderThatCannotBeMadeSaysWhy) {
  std::ofstream(m_dir / "file") << "in the way\n";
  std::ofstream out;
  const Result<fs::path> file = OpenRecentRun(m_dir / "file" / "runs", AMoment(), out);
  ASSERT_FALSE(file);
  EXPECT_EQ(file.Error().rfind("cannot make the folder " + (m_dir / "file" / "runs").string(), 0), 0U) << file.Error();
}

}  // namespace
}  // namespace zef
