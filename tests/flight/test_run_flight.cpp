#include <gtest/gtest.h>

#include <string>

#include "flight/run_flight.h"
#include "flight/status_line.h"
#include "flight_fixture.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::CallsOf;
using testing::Field;
using testing::Trace;
using testing::ColourAt;
using testing::HeadlessRun;
using testing::TextAt;

// A row of the 40-column grid as text, padded with blanks.
std::string Row(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

TEST(SignIn, TitleAndRuleWrapToColumnOneAndThePromptsFollow) {
  PilotRecord pilot;
  FlightState flight{pilot.Score, pilot.PilotName};
  // The script ends while the callsign is being asked for, with the sign-in on the screen.
  HeadlessRun run("idle\ntext Maverick\nkey Enter\n");
  EXPECT_EQ(run.Run([&](Console& console) { RunFlight(console, flight); }), 3);

  const Screen& screen = run.screen();
  ASSERT_EQ(screen.mode, ScreenMode::Graphics320x200);
  EXPECT_EQ(TextAt(screen, 2, 1, 40), Row(""));
  EXPECT_EQ(TextAt(screen, 3, 1, 40), Row("ZEF Pilot"));
  EXPECT_EQ(TextAt(screen, 4, 1, 40), Row("---------------"));
  EXPECT_EQ(TextAt(screen, 5, 1, 40), Row("Enter your name Pilot: Maverick"));
  EXPECT_EQ(TextAt(screen, 6, 1, 40), Row(""));
  EXPECT_EQ(TextAt(screen, 7, 1, 40), Row("Enter your callsign:"));
  for (const int row : {3, 4, 5, 7}) EXPECT_EQ(ColourAt(screen, row, 1), 2) << "row " << row;
  EXPECT_EQ(pilot.PilotName, "Maverick");
}

TEST(SignIn, TheFieldOpensWithTheNameOnTheStatusLineAndTheFighterAtItsPlace) {
  PilotRecord pilot;
  FlightState flight{pilot.Score, pilot.PilotName};
  HeadlessRun run("idle\ntext Maverick\nkey Enter\ntext Red Five\nkey Enter\nwait 0.2\n", 10LL * 1'000'000);
  // Nothing is pressed in the flight, so it runs on until the machine time runs out.
  EXPECT_EQ(run.Run([&](Console& console) { RunFlight(console, flight); }), 4);
  EXPECT_EQ(flight.Callsign, "Red Five");

  const auto calls = Trace(run);
  const auto texts = CallsOf(calls, "PrintText");
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].args.at(0), "Maverick");
  EXPECT_EQ(texts[1].args.at(0), "   Score:");
  EXPECT_EQ(CallsOf(calls, "PrintNumber").at(0).args, (std::vector<std::string>{"0"}));
  bool fighterDrawn = false;
  for (const auto& circle : CallsOf(calls, "DrawCircle")) {
    fighterDrawn = fighterDrawn || circle.args == std::vector<std::string>{"160", "160", "5", "27"};
  }
  EXPECT_TRUE(fighterDrawn);
}

TEST(ShowStatusLine, TheNameThenScoreFollowTheConsolesPrintingRule) {
  const std::string name40(40, 'N');
  const struct {
    std::string name;
    std::string row1, row2;
  } cases[] = {
      {"", "   Score: 150", ""},
      {std::string(26, 'N'), std::string(26, 'N') + "   Score: 150", ""},
      // 8 columns left: "   Score:" does not fit and starts the next row.
      {std::string(32, 'N'), std::string(32, 'N'), "   Score: 150"},
      {name40, name40, "   Score: 150"},
      // A name longer than the row runs on by itself, and the score follows it.
      {name40 + "NNNNN", name40, "NNNNN   Score: 150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.name.size()));
    Field field;
    field.Fly([&](Console& console) { ShowStatusLine(console, c.name, 150); });
    EXPECT_EQ(TextAt(field.screen(), 1, 1, 40), Row(c.row1));
    EXPECT_EQ(TextAt(field.screen(), 2, 1, 40), Row(c.row2));
    EXPECT_EQ(ColourAt(field.screen(), c.row2.empty() ? 1 : 2, 4), 1);
  }
}

}  // namespace
}  // namespace zef
