#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debrief/messages.h"
#include "support/trace_ops.h"
#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::ColourAt;
using testing::HeadlessRun;
using testing::ReadTrace;
using testing::ScriptSeconds;
using testing::TextAt;
using testing::TracedOp;

const std::string kWinLine = "           Y O U   W O N!";

void ShowVictoryToRook(Console& console) { ShowVictoryMessage(console, "Rook"); }

// The operations from the untimed wait that ends the screen to the end of the run.
std::vector<TracedOp> FromFinalWait(const std::vector<TracedOp>& ops) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].op == "WaitKeyOrSeconds" && ops[i].args == std::vector<std::string>{"0"}) {
      return {ops.begin() + static_cast<std::ptrdiff_t>(i), ops.end()};
    }
  }
  return {};
}

// A moment in the middle of the flashing: the erasing pause of the sixth pass, in a run without keys.
Micros MidFlashing() {
  HeadlessRun run("");
  run.Run(ShowVictoryToRook);
  int erasePauses = 0;
  for (const TracedOp& op : ReadTrace(run.TraceLines())) {
    if (op.op == "CountingPause" && op.args[0] == "300" && ++erasePauses == 6) return op.t + 100'000;
  }
  ADD_FAILURE() << "no sixth pass";
  return 0;
}

int WinLinePrints(const std::vector<TracedOp>& ops) {
  int prints = 0;
  for (const TracedOp& op : ops) prints += op.op == "PrintLine" && op.args[0] == kWinLine ? 1 : 0;
  return prints;
}

TEST(ShowVictoryMessage, TalentLineThenTwelvePassesOfRedBlackLightRed) {
  HeadlessRun run("");
  EXPECT_EQ(run.Run(ShowVictoryToRook), 3);
  const Screen& screen = run.screen();
  EXPECT_EQ(TextAt(screen, 10, 1, 50), "         You, Rook, are talented in the Aether.   ");
  EXPECT_EQ(ColourAt(screen, 10, 10), 3);
  EXPECT_EQ(TextAt(screen, 12, 1, 50), "                              Y O U   W O N!      ");
  for (const int column : {31, 33, 35, 39, 41, 43, 44}) EXPECT_EQ(ColourAt(screen, 12, column), 12) << column;

  // After the one-second wait, for each pass the colours and pauses in order. The run stopped in the
  // untimed wait that follows, whose trace line is still open.
  const std::vector<TracedOp> ops = ReadTrace(run.TraceLines());
  std::vector<std::string> flashing;
  bool after = false;
  for (const TracedOp& op : ops) {
    if (op.op == "WaitKeyOrSeconds") after = true;
    if (!after) continue;
    if (op.op == "SetColor") flashing.push_back("colour " + op.args[0]);
    if (op.op == "CountingPause") flashing.push_back("pause " + op.args[0]);
  }
  std::vector<std::string> expected;
  for (int pass = 0; pass < 12; ++pass) {
    expected.insert(expected.end(),
                    {"colour 4", "pause 250", "colour 0", "pause 300", "colour 12", "pause 250"});
  }
  EXPECT_EQ(flashing, expected);
  EXPECT_EQ(WinLinePrints(ops), 36);
}

TEST(ShowVictoryMessage, KeyDuringTheFlashingDoesNotEndTheScreen) {
  HeadlessRun run("at " + ScriptSeconds(MidFlashing()) + "\nkey a\n");
  // Still waiting, with no time limit, for a key after all 12 passes.
  EXPECT_EQ(run.Run(ShowVictoryToRook), 3);
  EXPECT_EQ(WinLinePrints(ReadTrace(run.TraceLines())), 36);
}

TEST(ShowVictoryMessage, EscDuringTheFlashingThenAnyKeySkipsTheCredits) {
  HeadlessRun run("at " + ScriptSeconds(MidFlashing()) + "\nkey Esc\nidle\nkey a\n");
  EXPECT_EQ(run.Run(ShowVictoryToRook), 0);
  std::vector<std::string> ending;
  for (const TracedOp& op : FromFinalWait(ReadTrace(run.TraceLines()))) {
    ending.push_back(op.op + " " + op.ret);
  }
  EXPECT_EQ(ending, (std::vector<std::string>{"WaitKeyOrSeconds ", "ClearScreen ", "SetScreenMode ",
                                              "SetColor ", "ReadKeyNoWait [27]", "EndProgram "}));
  EXPECT_EQ(run.screen().mode, ScreenMode::Text80x25);
}

}  // namespace
}  // namespace zef
