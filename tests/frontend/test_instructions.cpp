// The instructions screen as it finally shows, and the key that leaves it.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::RunWholeProgram;
using testing::TextAt;

TEST(Instructions, EverythingEndsOneRowHigherThanItWasWritten) {
  auto run = RunWholeProgram("idle\ntext 2\nkey Enter\nidle\n");
  ASSERT_EQ(run.status, 3);
  const Screen& s = run.run->screen();
  struct Line {
    int row;
    int column;
    const char* text;
  };
  const Line lines[] = {
      {4, 35, "ZEF Pilot Instructions"},   {5, 34, "------------------------"},
      {6, 34, "You are an Imperial  ZEF"}, {7, 34, "starfighter pilot.   You"},
      {8, 34, "must clear  the asteroid"}, {9, 34, "field  so  an   Imperial"},
      {10, 34, "Battle Carrier can enter"}, {11, 34, "a battle zone.          "},
      {12, 34, "                        "}, {13, 34, "You move your ZEF  using"},
      {14, 34, "the  arrow  keys.   They"}, {15, 34, "are next  to  the  shift"},
      {16, 34, "key.  The UP arrow moves"}, {17, 34, "you up, DOWN arrow moves"},
      {18, 34, "you down,  etc.  To fire"}, {19, 34, "your  lasers  press  the"},
      {20, 34, "SPACEBAR key.           "}, {23, 33, "Press any key to continue!"},
      {24, 1, "                                                                                "},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(TextAt(s, l.row, l.column, static_cast<int>(std::string(l.text).size())), l.text) << l.row;
  }
  const std::uint8_t title = s.CellAt(4, 35).attribute;
  EXPECT_EQ(Attribute::Foreground(title), 1);
  EXPECT_FALSE(Attribute::Blink(title));
  const std::uint8_t prompt = s.CellAt(23, 40).attribute;
  EXPECT_EQ(Attribute::Foreground(prompt), 7);
  EXPECT_TRUE(Attribute::Blink(prompt));
  EXPECT_EQ(s.border, 0);
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorColumn, 1);
}

TEST(Instructions, TheKeyThatLeavesThemIsTheMenusFirstKeystroke) {
  struct Case {
    const char* keys;  // pressed at the instructions, then the menu's entry goes on
    int status;
    const char* menuRow1;  // what the invisible entry holds on row 1, or the farewell
  };
  const Case cases[] = {
      {"key Enter\n", 0, nullptr},                // an empty entry: 0, the farewell
      {"key 0\nkey Enter\n", 0, nullptr},         // the digit starts the entry
      {"key 3\nidle\n", 3, "? 3"},                // waits on in the new menu with "3" typed
      {"key Shift\nidle\n", 3, "?  "},            // ends the wait, queues nothing
  };
  for (const Case& c : cases) {
    auto run = RunWholeProgram(std::string("idle\ntext 2\nkey Enter\nidle\n") + c.keys);
    EXPECT_EQ(run.status, c.status) << c.keys;
    const Screen& s = run.run->screen();
    if (c.menuRow1 == nullptr) {
      EXPECT_EQ(TextAt(s, 3, 10, 28), "Please play ZEF Pilot again!") << c.keys;
    } else {
      EXPECT_EQ(TextAt(s, 1, 1, 3), c.menuRow1) << c.keys;
      EXPECT_EQ(TextAt(s, 6, 37, 21), "|-0-| ZEF Pilot |-0-|") << c.keys;
    }
  }
}

TEST(Instructions, AKeyTypedBeforeTheScreenIsCompleteWaitsAheadOfTheOneThatLeaves) {
  // "3" typed right after the Enter that chose the instructions queues while they are drawn and does
  // not end their wait; the Enter a second later does, and the menu then reads "3" and Enter.
  auto run = RunWholeProgram("idle\ntext 2\nkey Enter\nkey 3\nwait 1\nkey Enter\nidle\n");
  EXPECT_EQ(run.status, 3);
  int menus = 0;
  double secondMenuAt = 0;
  for (const std::string& line : run.run->TraceLines()) {
    if (line.find("\"op\":\"InputNumber\"") == std::string::npos) continue;
    if (++menus == 2) secondMenuAt = std::stod(line.substr(line.find(':') + 1));
  }
  EXPECT_EQ(menus, 3);  // the first menu, the one after the instructions, the one after "3"
  EXPECT_GT(secondMenuAt, 1.0);
}

}  // namespace
}  // namespace zef
