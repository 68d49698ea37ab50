// Line input as the player meets it: the prompt, the typed line, the item taken from it and the
// complaint that asks again.
#include <gtest/gtest.h>

#include <string_view>

#include "console/input_item.h"
#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::HeadlessRun;
using testing::TextAt;
using Verdict = InputItemResult::Verdict;
using namespace std::string_view_literals;

// An empty entry counts as 0, and an exponent mark without digits is ignored. Hex values are taken
// as signed 16-bit numbers, so &HFFFF is -1. The % suffix rounds to a whole number with ties to
// even: 2.5 gives 2 and 3.5 gives 4. A value too small for a float, such as 1e-50, becomes 0 and
// is no overflow.
TEST(NumberItems, AcceptedEntriesAndTheirValues) {
  struct Case {
    const char* typed;
    float value;
  };
  const Case cases[] = {
      {"", 0},          {"1", 1},          {"1.0", 1},        {"01", 1},          {"  2  ", 2},
      {"-1", -1},       {"+3", 3},         {"1.5", 1.5f},     {".5", 0.5f},       {"5.", 5},
      {"1E3", 1000},    {"2.5e-1", 0.25f}, {"1D2", 100},      {"3E", 3},          {"&H1", 1},
      {"&h1F", 31},     {"&HFFFF", -1},    {"&O17", 15},      {"&o7", 7},         {"7!", 7},
      {"7#", 7},        {"2.5%", 2},       {"3.5%", 4},       {"70000&", 70000},  {"1e-50", 0},
  };
  for (const Case& c : cases) {
    const InputItemResult r = ParseNumberItem(c.typed);
    EXPECT_EQ(r.verdict, Verdict::Accepted) << c.typed;
    EXPECT_EQ(r.number, c.value) << c.typed;
  }
}

// Overflow is kept for entries that are well formed but too large: 1e39 is past the largest float,
// &H10000 needs 17 bits, 40000% is past 32767 and 3e9& is past 2147483647. A bad form, such as the
// digit 8 in an octal number, is Rejected.
TEST(NumberItems, RejectedEntries) {
  struct Case {
    // A view with its own length, since one entry holds a NUL that would cut a C string short.
    // That literal is written in two pieces because "\05" in one piece would be read as a single
    // octal escape.
    std::string_view typed;
    Verdict verdict;
  };
  const Case cases[] = {
      {"abc", Verdict::Rejected},       {"1 2", Verdict::Rejected},    {"1,2", Verdict::Rejected},
      {".", Verdict::Rejected},         {"-", Verdict::Rejected},      {"&H", Verdict::Rejected},
      {"&O8", Verdict::Rejected},       {"1x", Verdict::Rejected},     {"12!!", Verdict::Rejected},
      {"1e39", Verdict::Overflow},      {"1D400", Verdict::Overflow},  {"&H10000", Verdict::Overflow},
      {"40000%", Verdict::Overflow},    {"3e9&", Verdict::Overflow},
      {"12\0" "5"sv, Verdict::Rejected},  // a NUL is no exponent mark: not 1.2E6
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberItem(c.typed).verdict, c.verdict) << c.typed;
}

// Blanks and tabs around the item are dropped, but those inside quotes stay. A comma is allowed
// only within quotes, and text after the closing quote rejects the line, while a missing closing
// quote does not.
TEST(TextItems, WhatIsTakenFromTheLine) {
  struct Case {
    const char* typed;
    Verdict verdict;
    const char* text;
  };
  const Case cases[] = {
      {"  Rook  ", Verdict::Accepted, "Rook"},
      {"\t Rook", Verdict::Accepted, "Rook"},
      {"", Verdict::Accepted, ""},
      {"Red Five", Verdict::Accepted, "Red Five"},
      {"\"Rook, the bold\"", Verdict::Accepted, "Rook, the bold"},
      {"  \"  spaced \"  ", Verdict::Accepted, "  spaced "},
      {"\"unclosed, still", Verdict::Accepted, "unclosed, still"},
      {"Rook, Red", Verdict::Rejected, ""},
      {"\"Rook\" Red", Verdict::Rejected, ""},
  };
  for (const Case& c : cases) {
    const InputItemResult r = ParseTextItem(c.typed);
    EXPECT_EQ(r.verdict, c.verdict) << c.typed;
    // The text of a rejected item is left unchecked; the empty strings in those rows are only
    // fillers.
    if (c.verdict == Verdict::Accepted) {
      EXPECT_EQ(r.text, c.text) << c.typed;
    }
  }
}

TEST(LineInput, ARejectedEntryLeavesAnEmptyRowTheComplaintAndThePromptAgain) {
  HeadlessRun run("text abc\nkey Enter\ntext 1e39\nkey Enter\ntext 42\nkey Enter\n");
  float value = 0;
  run.Run([&](Console& c) {
    c.LocateCursor(3, 1);
    // The second argument adds "? " after the prompt. The call returns only once an entry is
    // accepted: "abc" and 1e39 each bring a complaint and the prompt again, then 42 is returned.
    value = c.InputNumber("N", true);
  });
  EXPECT_EQ(value, 42);
  const Screen& s = run.screen();
  EXPECT_EQ(TextAt(s, 3, 1, 6), "N? abc");
  EXPECT_EQ(TextAt(s, 4, 1, 10), "          ");
  EXPECT_EQ(TextAt(s, 5, 1, 16), "Redo from start ");
  EXPECT_EQ(TextAt(s, 6, 1, 7), "N? 1e39");
  EXPECT_EQ(TextAt(s, 7, 1, 5), "     ");
  // An overflow prints its own row above "Redo from start", so this complaint takes one row more
  // than the one for "abc".
  EXPECT_EQ(TextAt(s, 8, 1, 9), "Overflow ");
  EXPECT_EQ(TextAt(s, 9, 1, 15), "Redo from start");
  EXPECT_EQ(TextAt(s, 10, 1, 6), "N? 42 ");
  EXPECT_EQ(s.cursorRow, 11);
}

TEST(LineInput, ThePromptIsWrittenAsItIsAndEnterEndsTheLineOnce) {
  HeadlessRun run("text   Rook  \nkey Enter\n");
  std::string name;
  run.Run([&](Console& c) {
    c.SetScreenMode(ScreenMode::Graphics320x200);
    c.LocateCursor(5, 1);
    name = c.InputLine("Enter your name Pilot: ", false);
  });
  EXPECT_EQ(name, "Rook");
  // The echo keeps the blanks that the returned name has lost: 23 characters of prompt and 8 typed
  // ones make 31, which fit on one row of 40 columns.
  EXPECT_EQ(TextAt(run.screen(), 5, 1, 31), "Enter your name Pilot:   Rook  ");
  EXPECT_EQ(run.screen().cursorRow, 6);
  EXPECT_EQ(run.screen().cursorColumn, 1);
}

TEST(LineInput, TheEchoTakesItsTimeBeforeTheNextKeySoAShortPressDoesNotRepeat) {
  // 150 characters inserted at the start of a growing line redraw all of it each time: well over
  // half a second of echo in all. Each key waits for the editor, and each is let go at once.
  std::string script = "key x x100\nkey Home\n";
  // Each round needs its own Ins, because Left switches inserting off again. Left also brings the
  // cursor back in front of the new 'y', so the next one goes in at the start. The line ends at
  // 250 characters, below the editor's limit of 255.
  for (int i = 0; i < 150; ++i) script += "idle\nkey Ins\nidle\nkey y\nidle\nkey Left\n";
  script += "idle\nkey Enter\n";
  HeadlessRun run(script);
  std::string first;
  std::string second = "not asked";
  const int status = run.Run([&](Console& c) {
    first = c.InputLine("", false);
    second = c.InputLine("", false);
  });
  EXPECT_EQ(first, std::string(150, 'y') + std::string(100, 'x'));
  // The Enter was down only for a moment: it did not repeat into the second line.
  EXPECT_EQ(status, 3);
  // The second call finds no more keys, so the host stops the program with status 3 before the
  // assignment. A repeated Enter would have ended that call with an empty line instead.
  EXPECT_EQ(second, "not asked");
  EXPECT_GT(run.console().Now(), 500'000);
}

TEST(LineInput, CtrlCBreaksOffAndEndsTheProgramAfterAKey) {
  HeadlessRun run("text ab\nkey Ctrl+C\nsnap x\nkey Space\n");
  // The break does not return to the program: it ends it with status 1, and the Space in the
  // script is the key that the ending waits for.
  const int status = run.Run([](Console& c) { c.InputLine("", true); });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(run.endMessage(), "*Break*");
}

}  // namespace
}  // namespace zef
