// zefpilot --send and --challenge against the real zefpilot-server: the place of a flight sent, the
// reason of one refused (status 2), a hall that cannot be reached (status 1), and the flight of the
// day's start time as the hall gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/hall_client.h"
#include "host/script/time_and_speed.h"
#include "server/api_client.h"
#include "server/server_under_test.h"
#include "support/read_file.h"
#include "support/recording.h"
#include "support/shell.h"

namespace zef {
namespace {

using testing::Quoted;
using testing::ServerUnderTest;

// Both tests start a server on a data folder of their own and talk to it the way a player's
// machine would. The first runs the zefpilot program through the shell and compares its exit
// status and output, then asks the server's API how many entries came of it. The second calls the
// client function directly and compares its answer with the server's JSON. The sends of the first
// test share one server, so their order decides the places expected.
TEST(Send, PrintsThePlaceOfAFlightOrWhyTheHallRefusedIt) {
  const std::filesystem::path folder = testing::TestFolder();
  const ServerUnderTest server(folder, {"--data", (folder / "data").string()});
  // The port is known only once the server object exists, so the address is built after it.
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
  const std::string zefpilot = Quoted(ZEF_PILOT_BINARY);
  const std::filesystem::path recording = folder / "won.zs";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // zefpilot reads it.
  std::ofstream(recording) << testing::RecordingOf(
      testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / "tests/web/scripts/win.zs"));
  // The same option also takes a text file holding a replay link. The flight goes to the server
  // named by --server, whatever host the link itself carries.
  const std::filesystem::path linkFile = folder / "crashed.txt";
  std::ofstream(linkFile) << "https://zefpilot.example.org/"
                          << testing::LinkOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) /
                                                               "tests/web/scripts/skip_credits.zs"))
                          << "\n";

  // The rows run in order against one hall: 2000 points take place 1, 50 points place 2, and the
  // first recording sent again is answered with place 1. The text in said need only occur
  // somewhere in the output. The bare link is in single quotes because the shell would take an
  // unquoted # for the start of a comment.
  const struct {
    std::string args;
    int status;
    std::string said;
  } cases[] = {
      {"--send " + Quoted(recording) + " --server " + url, 0,
       "Entered at place 1 in everyone's hall of fame: 2000 points, Praised by the warlord (Maverick \"Red Five\")"},
      {"--send " + Quoted(linkFile) + " --server " + url, 0,
       "Entered at place 2 in everyone's hall of fame: 50 points"},
      {"--send " + Quoted(recording) + " --server " + url, 0, "Entered at place 1"},
      {"--send '#r1.AAAAAAAA' --server " + url, 2, "zefpilot: the replay link"},
      {"--send " + Quoted(folder / "missing.zs") + " --server " + url, 2, "cannot read"},
      {"--send " + Quoted(recording) + " --server http://127.0.0.1:1/", 1, "cannot reach the hall of fame at"},
  };
  for (const auto& c : cases) {
    const testing::ShellResult run = testing::Shell(zefpilot + " " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.args << "\n" << run.output;
  }
  // Three sends were accepted but two flights are stored: the repeat added no entry.
  EXPECT_EQ(testing::Get(server, "/api/hall").json["entries"].size(), 2U);

  // A flight that reaches no debriefing: the hall says why, and --send ends with status 2.
  const std::filesystem::path quit = folder / "quit.zs";
  // Entering 0 at the menu leaves the game, so this recording ends before a flight begins.
  std::ofstream(quit) << testing::RecordingOf("idle\ntext 0\nkey Enter\n");
  const testing::ShellResult refused = testing::Shell(zefpilot + " --send " + Quoted(quit) + " --server " + url);
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("the hall of fame refused the flight: The flight is refused: its recording flies no "
                                "flight to the debriefing"),
            std::string::npos)
      << refused.output;
}

TEST(Send, TheFlightOfTheDayStartsAtTheTimeTheHallGives) {
  const std::filesystem::path folder = testing::TestFolder();
  const ServerUnderTest server(folder, {"--data", (folder / "data").string()});
  const testing::Answer challenge = testing::Get(server, "/api/challenge");
  // No trailing slash here, while the address in the test above has one; both forms have to work.
  const Result<Micros> start = FlightOfTheDayStart("http://127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(start) << start.Error();
  // The client returns microseconds and the hall gives text, so the two are compared as text.
  EXPECT_EQ(TimeOfDayText(*start), challenge.json["start"]);
  // The test counts on nothing listening on port 1 of the loopback address, so the connection
  // fails.
  const Result<Micros> unreachable = FlightOfTheDayStart("http://127.0.0.1:1");
  ASSERT_FALSE(unreachable);
  EXPECT_NE(unreachable.Error().find("cannot reach the hall of fame at http://127.0.0.1:1"), std::string::npos);
}

}  // namespace
}  // namespace zef
