// The web build plays the same game bit for bit: each script runs headless through the native program
// and through the WebAssembly one under node, and both leave the same trace, screens and sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/read_file.h"
#include "support/shell.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  const char* script;  // from the project's root
  const char* maxTime;
  int status;  // the exit status both must end with
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.script; }

class WebParity : public ::testing::TestWithParam<Case> {};

TEST_P(WebParity, TheTraceTheScreensAndTheSoundAreTheSame) {
  const Case& c = GetParam();
  const fs::path script = fs::path(ZEF_SOURCE_DIR) / c.script;
  const fs::path work = fs::path(ZEF_WORK_DIR) / c.name;
  fs::remove_all(work);
  using testing::Quoted;
  const std::string args = " --script " + Quoted(script) + " --max-time " + c.maxTime + " --out ";
  const testing::ShellResult native =
      testing::Shell(Quoted(std::getenv("ZEF_BINARY")) + args + Quoted(work / "native"));
  const testing::ShellResult web = testing::Shell(std::string(ZEF_NODE) + " --no-experimental-fetch " +
                                                  Quoted(ZEF_WEB_HEADLESS) + args + Quoted(work / "web"));
  ASSERT_EQ(native.status, c.status) << native.output;
  EXPECT_EQ(web.status, native.status) << web.output;
  EXPECT_EQ(web.output, native.output);

  int compared = 0;
  for (const auto& entry : fs::directory_iterator(work / "native")) {
    const std::string file = entry.path().filename().string();
    // The web build has no PNG writer; the JSON beside each picture holds what it shows.
    if (entry.path().extension() == ".png") continue;
    ASSERT_TRUE(fs::exists(work / "web" / file)) << file;
    EXPECT_TRUE(testing::ReadFile(entry.path()) == testing::ReadFile(work / "web" / file)) << file << " differs; both are in " << work;
    ++compared;
  }
  EXPECT_GE(compared, 3) << "trace.jsonl, screen.json and audio.wav at least";
}

// The acceptance runs: the menu and the instructions, a flight with a hit and a crash and the credits,
// the same with the credits skipped, held keys that repeat until the time limit, and a flight won at
// 2000 points, its message and the credits.
INSTANTIATE_TEST_SUITE_P(Scripts, WebParity,
                         ::testing::Values(Case{"menu", "scripts/screenshots/menu.zs", "60", 0},
                                           Case{"flight", "scripts/screenshots/flight.zs", "1200", 0},
                                           Case{"skip_credits", "tests/web/scripts/skip_credits.zs", "1200", 0},
                                           Case{"held_keys", "tests/web/scripts/held_keys.zs", "40", 4},
                                           Case{"win", "tests/web/scripts/win.zs", "120", 0}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zef
