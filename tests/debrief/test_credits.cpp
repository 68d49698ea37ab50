/*
 * Runs the credits on the headless console and checks them mostly through the trace of console
 * operations, which gives the name, arguments and start time of each. The helpers turn a trace
 * into printed lines with their places, positions of an operation and lengths of the timed waits.
 * Several tests make a reference run first and take from it the moment at which a second run is
 * cut or gets a key, which works only because the same script gives the same times up to that
 * moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debrief/credits.h"
#include "support/trace_ops.h"
#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::ColourAt;
using testing::HeadlessRun;
using testing::ReadTrace;
using testing::RowText;
using testing::ScriptSeconds;
using testing::TracedOp;

constexpr Micros kTick = TickStart(1);

struct Printed {
  int row, column;
  std::string text;
};

// Each line the credits print, in order, with the place the cursor was put before it.
std::vector<Printed> PrintedLines(const std::vector<TracedOp>& ops) {
  std::vector<Printed> lines;
  int row = 0;
  int column = 0;
  for (const TracedOp& op : ops) {
    // The place holds until the next LocateCursor, so a line printed without one gets the place of
    // the line before. Ahead of the first it is 0, 0, which is no cell of the screen.
    if (op.op == "LocateCursor") {
      row = std::stoi(op.args[0]);
      column = std::stoi(op.args[1]);
    }
    if (op.op == "PrintLine") lines.push_back({row, column, op.args[0]});
  }
  return lines;
}

std::vector<std::size_t> Indices(const std::vector<TracedOp>& ops, const std::string& name) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (ops[i].op == name) found.push_back(i);
  }
  return found;
}

// How long each timed wait lasted: from its start to the start of the next operation.
std::vector<Micros> WaitLengths(const std::vector<TracedOp>& ops) {
  std::vector<Micros> lengths;
  // Needs an operation after each wait. A run that ends by itself has EndProgram last; one stopped
  // inside a wait would be read past its end.
  for (const std::size_t i : Indices(ops, "WaitKeyOrSeconds")) lengths.push_back(ops[i + 1].t - ops[i].t);
  return lengths;
}

// A wait of n ticks counts from the first tick after its start: more than n ticks, at most n + 1
// (and the cost of the call).
void ExpectTicks(Micros length, std::int64_t ticks) {
  EXPECT_GT(length, ticks * kTick);
  EXPECT_LE(length, (ticks + 1) * kTick + 1000);
}

// Key a is waiting when the credits look for Esc, so they are not skipped; the scripts passed in
// put it first for the same reason.
std::vector<TracedOp> FullRun(const std::string& script = "key a\n") {
  HeadlessRun run(script);
  EXPECT_EQ(run.Run(RunCredits), 0);
  return ReadTrace(run.TraceLines());
}

TEST(RunCredits, OldestWaitingKeyDecidesWhetherEscSkipsThem) {
  // Only the key at the front counts: Left before Esc shows the credits, Esc before a skips them.
  // With no key at all they run to the end, since their waits are timed.
  const struct {
    const char* script;
    bool skipped;
  } cases[] = {
      {"key Esc\n", true},  {"key Esc\nkey a\n", true}, {"key a\n", false},
      {"key Left\nkey Esc\n", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessRun run(c.script);
    EXPECT_EQ(run.Run(RunCredits), 0);
    std::vector<std::string> ops;
    for (const TracedOp& op : ReadTrace(run.TraceLines())) ops.push_back(op.op);
    if (c.skipped) {
      EXPECT_EQ(ops, (std::vector<std::string>{"ClearScreen", "SetScreenMode", "SetColor", "ReadKeyNoWait",
                                               "EndProgram"}));
    } else {
      // Nine lines on the first screen, five on the second, then three in each of the eight
      // closing passes.
      EXPECT_EQ(std::count(ops.begin(), ops.end(), "PrintLine"), 9 + 5 + 3 * 8);
    }
    // The program ends back in the text mode on a blank screen.
    ASSERT_EQ(run.screen().mode, ScreenMode::Text80x25);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(run.screen(), row), std::string(80, ' ')) << row;
  }
}

TEST(RunCredits, NameLinesHaveTheirPlacesAndWidths) {
  const std::vector<Printed> lines = PrintedLines(FullRun());
  ASSERT_EQ(lines.size(), 14u + 3 * 8);
  // Headings by their text, our name lines by their width.
  const struct {
    int row, column;
    std::string heading;
    std::size_t width;
  } expected[] = {
      {1, 10, "PROGRAMMING TEAM:", 0},  {2, 7, "", 24},  {4, 2, "", 33},  {7, 12, "PR AND MARKETING:", 0},
      {8, 15, "", 12},  {11, 12, "GRAPHICS DESIGN:", 0},  {12, 7, "", 30},  {15, 15, "SOUND FX:", 0},
      {16, 14, "", 12},  {1, 8, "WITH EMOTIONAL SUPPORT FROM:", 0},  {2, 8, "", 27},
      {6, 12, "AND DISTRACTION FROM:", 0},  {7, 15, "", 12},  {10, 15, "", 11},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].row, expected[i].row);
    EXPECT_EQ(lines[i].column, expected[i].column);
    // Width 0 marks a heading. A name line must also hold more than blanks, or an empty line of
    // the right width would pass.
    if (expected[i].width == 0) {
      EXPECT_EQ(lines[i].text, expected[i].heading);
    } else {
      EXPECT_EQ(lines[i].text.size(), expected[i].width);
      EXPECT_NE(lines[i].text.find_first_not_of(' '), std::string::npos);
    }
  }
  EXPECT_EQ(lines[8].text, lines[4].text);   // the same line under SOUND FX as under PR AND MARKETING
  EXPECT_NE(lines[12].text, lines[4].text);  // another line of the same width
  for (std::size_t pass = 0; pass < 8; ++pass) {
    const Printed* closing = &lines[14 + 3 * pass];
    EXPECT_EQ(closing[0].text, "PLAY IT AGAIN!");
    EXPECT_EQ(closing[1].text.size(), 14u);
    EXPECT_EQ(closing[2].text, "PLAY IT AGAIN!");
    // Row and column are joined in one number, 1215 for row 12, column 15. The three prints of a
    // pass are 14 characters long at the same place, so each covers the one before it completely.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(closing[k].row * 100 + closing[k].column, 12 * 100 + 15);
  }
}

// The run is cut (by the machine time limit) during each timed wait, and the screen read as it shows.
TEST(RunCredits, EachScreenShowsItsLinesInYellowDuringItsWait) {
  const std::vector<TracedOp> reference = FullRun();
  const std::vector<Printed> lines = PrintedLines(reference);
  const std::vector<std::size_t> waits = Indices(reference, "WaitKeyOrSeconds");
  ASSERT_EQ(waits.size(), 3u);
  const struct {
    std::size_t firstLine, lineCount;
  } screens[] = {{0, 9}, {9, 2}, {9, 5}};
  for (std::size_t s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    // Half a second in falls inside even the shortest wait, which lasts about one second. Status 4
    // is the stop by the time limit.
    HeadlessRun run("key a\n", reference[waits[s]].t + 500'000);
    EXPECT_EQ(run.Run(RunCredits), 4);
    const Screen& screen = run.screen();
    ASSERT_EQ(screen.mode, ScreenMode::Graphics320x200);
    std::vector<std::string> expected(25, std::string(40, ' '));
    for (std::size_t i = screens[s].firstLine; i < screens[s].firstLine + screens[s].lineCount; ++i) {
      const Printed& line = lines[i];
      expected[static_cast<std::size_t>(line.row - 1)].replace(static_cast<std::size_t>(line.column - 1),
                                                               line.text.size(), line.text);
    }
    for (int row = 1; row <= 25; ++row) {
      const std::string& want = expected[static_cast<std::size_t>(row - 1)];
      EXPECT_EQ(RowText(screen, row), want) << row;
      for (int column = 1; column <= 40; ++column) {
        EXPECT_EQ(ColourAt(screen, row, column), want[static_cast<std::size_t>(column - 1)] == ' ' ? 0 : 14)
            << row << "," << column;
      }
    }
  }
}

TEST(RunCredits, WaitsLastSixOneAndTwoSecondsUnlessAKeyComes) {
  const std::vector<TracedOp> reference = FullRun();
  const std::vector<Micros> full = WaitLengths(reference);
  ASSERT_EQ(full.size(), 3u);
  // At 18.2 ticks a second, six, one and two seconds are 109.2, 18.2 and 36.4 ticks; the fraction
  // is dropped.
  const std::int64_t ticks[] = {109, 18, 36};
  for (std::size_t w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    ExpectTicks(full[w], ticks[w]);
  }

  const std::vector<std::size_t> waits = Indices(reference, "WaitKeyOrSeconds");
  for (std::size_t w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    // The key comes 0.3 s into wait w, before it would end by itself. The other two must keep
    // their full length, so the wait has to use up its key and not leave it for the next one.
    const Micros pressAt = reference[waits[w]].t + 300'000;
    const std::vector<TracedOp> ops = FullRun("key a\nat " + ScriptSeconds(pressAt) + "\nkey b\n");
    const std::vector<Micros> lengths = WaitLengths(ops);
    ASSERT_EQ(lengths.size(), 3u);
    for (std::size_t other = 0; other < 3; ++other) {
      if (other == w) {
        EXPECT_NEAR(static_cast<double>(lengths[other]), 300'000.0, 2'000.0);
      } else {
        ExpectTicks(lengths[other], ticks[other]);
      }
    }
    EXPECT_EQ(PrintedLines(ops).size(), 14u + 3 * 8);
  }
}

TEST(RunCredits, EightClosingPassesRunWhateverKeysCome) {
  const std::vector<TracedOp> reference = FullRun();
  const std::size_t closingStart = Indices(reference, "ClearScreen").back();
  std::string keys;
  // Twenty presses of Esc, 0.1 s apart, from the clear itself to 1.9 s after it.
  for (int k = 0; k < 20; ++k) {
    keys += "at " + ScriptSeconds(reference[closingStart].t + 100'000 * k) + "\nkey Esc\n";
  }
  const std::vector<TracedOp> ops = FullRun("key a\n" + keys);
  // Keeps names and first arguments but no times, so the runs are compared by what they do. For
  // LocateCursor that means the row alone.
  auto closing = [](const std::vector<TracedOp>& trace, std::size_t from) {
    std::vector<std::string> seen;
    for (std::size_t i = from; i < trace.size(); ++i) {
      seen.push_back(trace[i].op + (trace[i].args.empty() ? "" : " " + trace[i].args[0]));
    }
    return seen;
  };
  const std::vector<std::string> expected = closing(reference, closingStart);
  EXPECT_EQ(closing(ops, Indices(ops, "ClearScreen").back()), expected);
  // The clear, 8 passes of 12 operations, the end; the last line drawn is the light blue one.
  ASSERT_EQ(expected.size(), 1u + 8 * 12 + 1);
  EXPECT_EQ(std::vector<std::string>(expected.end() - 4, expected.end()),
            (std::vector<std::string>{"SetColor 9", "PrintLine PLAY IT AGAIN!", "CountingPause 250",
                                      "EndProgram"}));
}

}  // namespace
}  // namespace zef
