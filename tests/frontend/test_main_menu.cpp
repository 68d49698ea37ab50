// The main menu and the instructions as a player sees them, through whole headless runs.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::RunWholeProgram;
using testing::TextAt;

struct Colours {
  int fg;
  int bg;
};

Colours ColoursAt(const Screen& s, int row, int column) {
  const std::uint8_t a = s.CellAt(row, column).attribute;
  return {Attribute::Foreground(a), Attribute::Background(a)};
}

// The menu as it waits for the entry: snap it and let the script end there.
const Screen& MenuScreen(testing::ProgramRun& run) {
  EXPECT_EQ(run.status, 3);  // the script ended while the menu waited for its entry
  return run.run->screen();
}

TEST(MainMenu, ThePanelCellByCell) {
  auto run = RunWholeProgram("idle\n");
  const Screen& s = MenuScreen(run);
  const std::string expected[11] = {
      "\xC9" + std::string(23, '\xCD') + "\xBB",
      "\xBA |-0-| ZEF Pilot |-0-| \xBA",
      "\xBA\xDA" + std::string(21, '\xC4') + "\xBF\xBA",
      "\xBA\xB3" "1 - Begin Game       \xB3\xBA",
      "\xBA\xB3                     \xB3\xBA",
      "\xBA\xB3" "2 - Game Instructions\xB3\xBA",
      "\xBA\xB3                     \xB3\xBA",
      "\xBA\xB3" "0 - Quit Game        \xB3\xBA",
      "\xBA\xC0" + std::string(21, '\xC4') + "\xD9\xBA",
      "\xBA |-0-|   |-0-|   |-0-| \xBA",
      "\xC8" + std::string(23, '\xCD') + "\xBC",
  };
  for (int i = 0; i < 11; ++i) EXPECT_EQ(TextAt(s, 5 + i, 35, 25), expected[i]) << "row " << 5 + i;
  // Black frame on blue, the title and emblem light blue, the choices cyan.
  EXPECT_EQ(ColoursAt(s, 5, 35).fg, 0);
  EXPECT_EQ(ColoursAt(s, 5, 35).bg, 1);
  EXPECT_EQ(ColoursAt(s, 6, 37).fg, 9);
  EXPECT_EQ(ColoursAt(s, 8, 37).fg, 3);
  EXPECT_EQ(ColoursAt(s, 10, 57).fg, 3);
  EXPECT_EQ(ColoursAt(s, 14, 37).fg, 9);
  EXPECT_EQ(ColoursAt(s, 14, 37).bg, 1);
  // Outside the panel everything is black, the border too.
  EXPECT_EQ(ColoursAt(s, 4, 40).bg, 0);
  EXPECT_EQ(ColoursAt(s, 10, 34).bg, 0);
  EXPECT_EQ(s.border, 0);
}

TEST(MainMenu, TheEntryIsInvisible) {
  auto run = RunWholeProgram("idle\ntext abc\nkey Enter\ntext 12\n");
  const Screen& s = MenuScreen(run);
  // The prompt, the rejected entry, the complaint and the new entry are all black on black.
  int written = 0;
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 20; ++column) {
      if (s.CellAt(row, column).character == ' ') continue;
      ++written;
      EXPECT_EQ(ColoursAt(s, row, column).fg, 0) << row << "," << column;
      EXPECT_EQ(ColoursAt(s, row, column).bg, 0) << row << "," << column;
    }
  }
  EXPECT_EQ(written, 4 + 13 + 3);  // "? abc", "Redo from start", "?12" less the blanks
}

TEST(MainMenu, EachEntryLeadsWhereItShould) {
  struct Case {
    const char* typed;
    const char* where;  // "farewell", "menu", "instructions", "flight"
  };
  const Case cases[] = {{"0", "farewell"},     {"", "farewell"},  {"3", "menu"},        {"-1", "menu"},
                        {"1.5", "menu"},       {"10", "menu"},    {"2", "instructions"}, {"1", "flight"},
                        {"1.0", "flight"},     {"01", "flight"},  {"&H1", "flight"}};
  for (const Case& c : cases) {
    const std::string script = std::string("idle\n") + (*c.typed ? std::string("text ") + c.typed + "\n" : "") +
                               "key Enter\nidle\n";
    auto run = RunWholeProgram(script);
    const Screen& s = run.run->screen();
    const std::string where = c.where;
    if (where == "farewell") {
      EXPECT_EQ(run.status, 0) << c.typed;
      EXPECT_EQ(TextAt(s, 3, 10, 28), "Please play ZEF Pilot again!") << c.typed;
    } else if (where == "menu") {
      EXPECT_EQ(run.status, 3) << c.typed;
      EXPECT_EQ(TextAt(s, 6, 37, 21), "|-0-| ZEF Pilot |-0-|") << c.typed;
      // The screen was cleared first: nothing of the invisible entry is left.
      EXPECT_EQ(TextAt(s, 1, 1, 6), "?     ") << c.typed;
    } else if (where == "instructions") {
      EXPECT_EQ(run.status, 3) << c.typed;
      EXPECT_EQ(TextAt(s, 4, 35, 22), "ZEF Pilot Instructions") << c.typed;
    } else {
      EXPECT_NE(s.mode, ScreenMode::Text80x25) << c.typed;  // the flight's graphics screen
    }
  }
}

TEST(Farewell, RedOnBlackAtRowThreeThenTheEnd) {
  auto run = RunWholeProgram("idle\ntext 0\nkey Enter\n");
  EXPECT_EQ(run.status, 0);
  const Screen& s = run.run->screen();
  EXPECT_EQ(s.mode, ScreenMode::Text80x25);
  EXPECT_EQ(TextAt(s, 3, 10, 28), "Please play ZEF Pilot again!");
  for (int column = 10; column <= 37; ++column) {
    EXPECT_EQ(ColoursAt(s, 3, column).fg, 4);
    EXPECT_EQ(ColoursAt(s, 3, column).bg, 0);
  }
  EXPECT_EQ(TextAt(s, 3, 38, 1), " ");
  EXPECT_TRUE(s.cursorShown);
}

}  // namespace
}  // namespace zef
