// The typical run, as a player meets it: the menu, the instructions, a flight with hits and a crash,
// the message screen its score earns, the credits or their skip, and a win at 2000.
#include <gtest/gtest.h>

#include <cstdio>

#include "flight/main_loop.h"
#include "support/headless_run.h"
#include "support/read_file.h"
#include "support/screen_text.h"
#include "support/trace_ops.h"

namespace zef {
namespace {

using testing::HeadlessRun;
using testing::ReadTrace;
using testing::TextAt;
using testing::TracedOp;

// A shot straight up as soon as the field is there, then a step left, which writes the status line.
const char kShotAndStep[] = "key Space\nwait 1\nkey Left\n";

const char kSignIn[] =
    "idle\ntext 1\nkey Enter\n"               // the menu: begin a game; the title zooms
    "idle\ntext Maverick\nkey Enter\n"        // the sign-in
    "idle\ntext Red Five\nkey Enter\n";

std::string StartAt(int hundredths) {
  char line[32];
  std::snprintf(line, sizeof line, "start 12:%02d:%02d.%02d\n", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return line;
}

struct Played {
  int status = -1;
  std::vector<TracedOp> trace;
  Screen screen;
};

Played Play(const std::string& script, Micros maxTime) {
  auto program = testing::RunWholeProgram(script, maxTime);
  return {program.status, ReadTrace(program.run->TraceLines()), program.run->screen()};
}

bool Printed(const Played& p, const std::string& text) {
  for (const TracedOp& op : p.trace) {
    if ((op.op == "PrintLine" || op.op == "PrintText") && !op.args.empty() && op.args[0] == text) return true;
  }
  return false;
}

int Count(const Played& p, const std::string& op, const std::string& firstArg) {
  int n = 0;
  for (const TracedOp& o : p.trace) n += o.op == op && !o.args.empty() && o.args[0] == firstArg ? 1 : 0;
  return n;
}

std::vector<std::string> Modes(const Played& p) {
  std::vector<std::string> modes;
  for (const TracedOp& op : p.trace) {
    if (op.op == "SetScreenMode") modes.push_back(op.args.at(0));
  }
  return modes;
}

// The first ring of a laser explosion is rose, colour 38.
int Explosions(const Played& p) {
  int n = 0;
  for (const TracedOp& op : p.trace) n += op.op == "DrawCircle" && op.args.at(3) == "38" ? 1 : 0;
  return n;
}

bool ExplosionSeen(const Played& p) { return Explosions(p) > 0; }

bool CrashSeen(const Played& p) {
  for (const TracedOp& op : p.trace) {
    if (op.op == "PlayTone" && op.args.at(0) == "50" && op.args.at(1) == "0.2") return true;
  }
  return false;
}

bool BlankTextScreen(const Screen& s) {
  if (s.mode != ScreenMode::Text80x25) return false;
  for (int row = 1; row <= 25; ++row) {
    if (TextAt(s, row, 1, 80) != std::string(80, ' ')) return false;
  }
  return true;
}

// A start time of day at which the pilot, firing straight up at once, hits the first asteroid and is
// later struck by another while sitting still after one step: the whole run is fixed by the start time and the keys.
class FlightWithHitsAndACrash : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int hundredths = 0; hundredths < 60 * 100 && start.empty(); hundredths += 37) {
      const std::string shot = StartAt(hundredths) + kSignIn + kShotAndStep;
      if (!ExplosionSeen(Play(shot, 9LL * 1'000'000))) continue;
      const Played whole = Play(shot + "wait 900\nkey Space\nidle\nkey Enter\n", 1200LL * 1'000'000);
      if (whole.status == 0 && CrashSeen(whole)) start = StartAt(hundredths);
    }
  }
  static inline std::string start;
};

TEST_F(FlightWithHitsAndACrash, EarnsFiftyPointsCrashesAndIsDisgracedThenTheCredits) {
  ASSERT_FALSE(start.empty()) << "no start time in a minute gives a hit and a crash";
  const Played p = Play(start + kSignIn + kShotAndStep + "wait 900\nkey Space\nidle\nkey Enter\n", 1200LL * 1'000'000);
  EXPECT_EQ(p.status, 0);
  // The screens reached: the title and field, the message in 640 x 480, the credits.
  EXPECT_EQ(Modes(p), (std::vector<std::string>{"Graphics320x200", "Graphics320x200", "Graphics640x480",
                                                "Graphics320x200"}));
  EXPECT_TRUE(ExplosionSeen(p));
  EXPECT_TRUE(CrashSeen(p));
  EXPECT_GE(Count(p, "PrintNumber", "50"), 1) << "the step's status line shows the 50 points";
  EXPECT_EQ(Count(p, "PrintNumber", "100"), 0);
  EXPECT_TRUE(Printed(p, "MESSAGE FROM AURELON:"));
  EXPECT_TRUE(Printed(p, "You have disgraced the Empire.  Your service"));
  EXPECT_TRUE(Printed(p, "PROGRAMMING TEAM:"));
  EXPECT_TRUE(Printed(p, "PLAY IT AGAIN!"));
  EXPECT_TRUE(BlankTextScreen(p.screen));
}

TEST_F(FlightWithHitsAndACrash, EscAtTheMessageSkipsTheCredits) {
  ASSERT_FALSE(start.empty());
  const Played p = Play(start + kSignIn + kShotAndStep + "wait 900\nkey Space\nidle\nkey Esc\n", 1200LL * 1'000'000);
  EXPECT_EQ(p.status, 0);
  EXPECT_TRUE(Printed(p, "MESSAGE FROM AURELON:"));
  EXPECT_FALSE(Printed(p, "PROGRAMMING TEAM:"));
  EXPECT_FALSE(Printed(p, "PLAY IT AGAIN!"));
  EXPECT_TRUE(BlankTextScreen(p.screen));
}

TEST(TypicalRun, TheMenuTheInstructionsAndTheFarewell) {
  const Played p = Play("idle\ntext 2\nkey Enter\nidle\nkey Enter\n", 60LL * 1'000'000);
  EXPECT_EQ(p.status, 0);
  EXPECT_TRUE(Printed(p, "|-0-| ZEF Pilot |-0-|"));
  EXPECT_TRUE(Printed(p, "Press any key to continue!"));
  EXPECT_EQ(Count(p, "InputNumber", ""), 2);  // the Enter that left the instructions was the entry
  EXPECT_EQ(p.screen.mode, ScreenMode::Text80x25);
  EXPECT_EQ(TextAt(p.screen, 3, 10, 28), "Please play ZEF Pilot again!");
}

TEST(TypicalRun, TheFortiethHitWinsAndTheWarlordPraisesThePilot) {
  // The score of 39 hits, and an asteroid straight above the fighter on a row the bolts' head meets.
  HeadlessRun run("key Space\nidle\nsnap won\nkey Enter\n", 600LL * 1'000'000);
  PilotRecord pilot{1950, "Maverick"};
  FlightState flight{pilot.Score, pilot.PilotName};
  flight.Fighter = {160, 160, 5};
  flight.Asteroid = {160, 37, 6};
  const int status = run.Run([&](Console& c) {
    c.SetScreenMode(ScreenMode::Graphics320x200);
    c.DrawCircle(160, 37, 6, 14);
    RunMainLoop(c, flight);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pilot.Score, 2000);
  const Played p{status, ReadTrace(run.TraceLines()), run.screen()};
  EXPECT_FALSE(CrashSeen(p));
  EXPECT_TRUE(Printed(p, "MESSAGE TO "));
  EXPECT_TRUE(Printed(p, " FROM LORD MORAX TELUN:"));
  EXPECT_TRUE(Printed(p, "You are one of the Empire's greatest pilots."));
  EXPECT_EQ(Count(p, "PrintLine", "           Y O U   W O N!"), 36);
  EXPECT_TRUE(Printed(p, "PLAY IT AGAIN!"));
  EXPECT_TRUE(BlankTextScreen(p.screen));
}

// The acceptance script of a won flight, as the web build also plays it (tools/plan_win.py made it).
TEST(TypicalRun, TheWinningScriptHitsFortyTimesAndTheWarlordPraisesThePilot) {
  const std::string script = testing::ReadFile(std::string(ZEF_SOURCE_DIR) + "/tests/web/scripts/win.zs");
  ASSERT_FALSE(script.empty());

  const Played whole = Play(script, 120LL * 1'000'000);
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(Explosions(whole), 40);
  EXPECT_FALSE(CrashSeen(whole));
  EXPECT_EQ(Modes(whole),
            (std::vector<std::string>{"Graphics320x200", "Graphics320x200", "Graphics640x480", "Graphics320x200"}));
  EXPECT_TRUE(Printed(whole, " FROM LORD MORAX TELUN:"));
  EXPECT_EQ(Count(whole, "PrintLine", "           Y O U   W O N!"), 36);
  EXPECT_TRUE(Printed(whole, "PLAY IT AGAIN!"));
  EXPECT_TRUE(BlankTextScreen(whole.screen));

  // Without its last key the script ends where the message waits, the win line on the screen in light red.
  const Played won = Play(script.substr(0, script.rfind("key ")), 120LL * 1'000'000);
  EXPECT_EQ(won.status, 3);
  ASSERT_EQ(won.screen.mode, ScreenMode::Graphics640x480);
  EXPECT_EQ(TextAt(won.screen, 5, 10, 42), "MESSAGE TO Maverick FROM LORD MORAX TELUN:");
  EXPECT_EQ(TextAt(won.screen, 12, 31, 14), "Y O U   W O N!");
  EXPECT_EQ(testing::ColourAt(won.screen, 12, 31), 12);
}

}  // namespace
}  // namespace zef
