// The text grid as the program meets it: the fit rule, wrapping, the pending wrap and scrolling, in the
// 80-column text mode and on the 40-column grid of the 320 x 200 mode.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::HeadlessRun;
using testing::RowText;
using testing::TextAt;

struct Cursor {
  int row;
  int column;
};

Cursor CursorOf(const Screen& s) { return {s.cursorRow, s.cursorColumn}; }

// Runs each test once per screen mode. The tests place text relative to columns() and lastRow(),
// so the same steps hold on grids of different size. Every test gets a new fixture, and with it a
// fresh screen.
class TextScreen : public ::testing::TestWithParam<ScreenMode> {
 protected:
  void SetUp() override {
    // A new run is in the text mode already, so only the graphics modes need a switch.
    if (GetParam() != ScreenMode::Text80x25) run.console().SetScreenMode(GetParam());
  }
  Console& console() { return run.console(); }
  const Screen& screen() { return run.screen(); }
  int columns() const { return GeometryOf(GetParam()).columns; }
  int lastRow() const { return GeometryOf(GetParam()).rows; }

  // The script is empty because these tests drive the console directly and read no keys.
  HeadlessRun run{""};
};

TEST_P(TextScreen, AnItemThatDoesNotFitStartsTheNextRow) {
  // Nine characters with one column left: row 3 from column 1, and the cursor below it.
  console().LocateCursor(2, columns());
  console().PrintLine("ZEF Pilot");
  EXPECT_EQ(TextAt(screen(), 3, 1, 9), "ZEF Pilot");
  EXPECT_EQ(TextAt(screen(), 2, columns(), 1), " ");
  EXPECT_EQ(CursorOf(screen()).row, 4);
  EXPECT_EQ(CursorOf(screen()).column, 1);
}

TEST_P(TextScreen, AnItemThatFillsTheRowExactlyEndsOneRowDown) {
  // Four characters from columns() - 3 end exactly in the last column: 77 to 80 in the text mode.
  // The wrap is still pending when the line ends, so the two together move the cursor down one
  // row, not two.
  console().LocateCursor(5, columns() - 3);
  console().PrintLine("abcd");
  EXPECT_EQ(TextAt(screen(), 5, columns() - 3, 4), "abcd");
  EXPECT_EQ(CursorOf(screen()).row, 6);
  EXPECT_EQ(CursorOf(screen()).column, 1);
}

TEST_P(TextScreen, PendingWrapKeepsTheCursorInTheLastColumnUntilTheNextCharacter) {
  console().LocateCursor(5, columns() - 1);
  console().PrintText("ab");
  // The row is full, but the cursor stays on it. Wrapping at once would scroll the screen as soon
  // as the bottom row was filled.
  EXPECT_EQ(CursorOf(screen()).row, 5);
  EXPECT_EQ(CursorOf(screen()).column, columns());
  // With no room left, the next item starts on the next row.
  console().PrintText("c");
  EXPECT_EQ(TextAt(screen(), 6, 1, 1), "c");
}

TEST_P(TextScreen, AnItemLongerThanARowStartsOnANewRowAndWraps) {
  // Five characters more than a row holds. The item cannot fit anywhere, yet it still leaves the
  // rest of row 7 blank and starts on row 8, fills that row and puts the last five on row 9.
  const std::string longText(static_cast<std::size_t>(columns() + 5), 'x');
  console().LocateCursor(7, 3);
  console().PrintLine(longText);
  EXPECT_EQ(TextAt(screen(), 7, 3, 1), " ");
  EXPECT_EQ(RowText(screen(), 8), std::string(static_cast<std::size_t>(columns()), 'x'));
  EXPECT_EQ(TextAt(screen(), 9, 1, 6), "xxxxx ");
  EXPECT_EQ(CursorOf(screen()).row, 10);
}

TEST_P(TextScreen, AnEmptyStringNeverMoves) {
  console().LocateCursor(4, columns());
  // With the cursor in the last column, even one character too many would move to the next row; an
  // empty item must not set this off.
  console().PrintText("");
  EXPECT_EQ(CursorOf(screen()).row, 4);
  EXPECT_EQ(CursorOf(screen()).column, columns());
}

TEST_P(TextScreen, EndingALineOnTheLastTwoRowsScrollsAndLeavesTheLastRowAlone) {
  // Scrolling covers the rows from 1 to the last but one, so this is the lowest row that moves.
  const int bottom = lastRow() - 1;
  console().LocateCursor(1, 1);
  console().PrintText("top");
  console().LocateCursor(bottom, 1);
  console().PrintText("bottom");
  console().LocateCursor(lastRow(), 1);
  console().PrintText("last");
  console().LocateCursor(bottom, 10);
  // Ending the line here scrolls once: "bottom" goes up a row, a blank row takes its place and the
  // cursor stays on the same row number.
  console().PrintLine("x");
  EXPECT_EQ(TextAt(screen(), 1, 1, 3), "   ");  // the top row is gone
  EXPECT_EQ(TextAt(screen(), bottom - 1, 1, 6), "bottom");
  EXPECT_EQ(TextAt(screen(), bottom, 1, 6), "      ");
  EXPECT_EQ(TextAt(screen(), lastRow(), 1, 4), "last");
  EXPECT_EQ(CursorOf(screen()).row, bottom);
  // From the last row too, the scrolling area moves up and the cursor lands on its bottom row.
  console().LocateCursor(lastRow(), 5);
  console().PrintLine("!");
  // "bottom" has now moved up twice, while "!" went in behind "last" on the row that does not
  // scroll.
  EXPECT_EQ(TextAt(screen(), bottom - 2, 1, 6), "bottom");
  EXPECT_EQ(TextAt(screen(), lastRow(), 1, 5), "last!");
  EXPECT_EQ(CursorOf(screen()).row, bottom);
  EXPECT_EQ(CursorOf(screen()).column, 1);
}

TEST_P(TextScreen, ALongStatusLineMovesThePartThatDoesNotFit) {
  console().LocateCursor(1, 1);
  // Leaves five columns free. The nine characters of "   Score:" do not fit there and go to row 2
  // as a whole; the number follows on that row, and PrintNumber ends the line, which puts the
  // cursor on row 3.
  console().PrintText(std::string(static_cast<std::size_t>(columns() - 5), 'N'));
  console().PrintText("   Score:");
  console().PrintNumber(50);
  EXPECT_EQ(TextAt(screen(), 2, 1, 13), "   Score: 50 ");
  EXPECT_EQ(CursorOf(screen()).row, 3);
}

// The mode names become part of the test names, for which gtest takes letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, TextScreen,
                         ::testing::Values(ScreenMode::Text80x25, ScreenMode::Graphics320x200,
                                           ScreenMode::Graphics640x480),
                         [](const auto& info) { return std::string(ScreenModeName(info.param)); });

// A positive number keeps a blank where the minus would stand, and the zero before the point is
// left out. Whole numbers print plainly up to 9999999; from 1E+07 on the exponent form is used.
// 123456789 is rounded to seven digits there: 1.234568E+08.
TEST(NumberText, PrintsASignPlaceAndSevenDigitsAtMost) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0, " 0"},         {50, " 50"},          {2000, " 2000"},     {20, " 20"},
                        {-3, "-3"},        {0.5f, " .5"},        {1.5f, " 1.5"},      {9999999, " 9999999"},
                        {1e7f, " 1E+07"},  {123456789.0f, " 1.234568E+08"}, {1.0f / 3, " .3333333"},
                        {-0.25f, "-.25"},  {1e-8f, " 1E-08"}};
  HeadlessRun run("");
  for (const Case& c : cases) EXPECT_EQ(run.console().NumberToText(c.value), c.text) << c.value;
}

TEST(NumberText, PrintNumberAddsABlankAndEndsTheLine) {
  HeadlessRun run("");
  run.console().LocateCursor(3, 1);
  run.console().PrintNumber(0);
  run.console().PrintNumber(2000);
  // A sign place, the digit and the blank that PrintNumber adds make three characters; the fourth
  // cell was never written.
  EXPECT_EQ(TextAt(run.screen(), 3, 1, 4), " 0  ");
  EXPECT_EQ(TextAt(run.screen(), 4, 1, 7), " 2000  ");
  EXPECT_EQ(run.screen().cursorRow, 5);
}

TEST(TextColours, TheForegroundWrapsAtSixteenAndBlinksAbove) {
  HeadlessRun run("");
  Console& c = run.console();
  // 23 is 16 + 7: the part above 15 turns blinking on, and the colour is 7.
  c.SetColor(23, 9, 5);  // light grey blinking, on blue (9 mod 8), border 5
  c.LocateCursor(2, 1);
  c.PrintText("A");
  const Cell cell = run.screen().CellAt(2, 1);
  EXPECT_EQ(Attribute::Foreground(cell.attribute), 7);
  EXPECT_TRUE(Attribute::Blink(cell.attribute));
  EXPECT_EQ(Attribute::Background(cell.attribute), 1);
  EXPECT_EQ(run.screen().border, 5);
  // Left-out colours keep their values; cells already written keep theirs.
  c.SetColor(4);
  c.PrintText("B");
  // SetColor(4) gave no background, so blue (1) stays. Blinking is not carried over in the same
  // way: it comes from the foreground value, and 4 is below 16.
  EXPECT_EQ(Attribute::Background(run.screen().CellAt(2, 2).attribute), 1);
  EXPECT_FALSE(Attribute::Blink(run.screen().CellAt(2, 2).attribute));
  EXPECT_TRUE(Attribute::Blink(run.screen().CellAt(2, 1).attribute));
}

TEST(TextColours, ClearingAfterBlueOnBlueGivesABlueScreenAndBorderButKeepsTheLastRow) {
  HeadlessRun run("");
  Console& c = run.console();
  c.LocateCursor(25, 1);
  c.PrintText("kept");
  c.SetColor(0, 1, 1);
  c.ClearScreen();
  const Screen& s = run.screen();
  // Clearing fills rows 1 to 24 with the current background. Row 25 keeps both its text and its
  // old attributes, as the next two checks show.
  for (int row : {1, 12, 24}) EXPECT_EQ(Attribute::Background(s.CellAt(row, 40).attribute), 1);
  EXPECT_EQ(Attribute::Background(s.CellAt(25, 40).attribute), 0);
  EXPECT_EQ(TextAt(s, 25, 1, 4), "kept");
  EXPECT_EQ(s.border, 1);
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorColumn, 1);
}

TEST(ScreenModes, SwitchingToTheCurrentModeChangesNothing) {
  HeadlessRun run("");
  Console& c = run.console();
  c.SetScreenMode(ScreenMode::Graphics320x200);
  c.SetColor(14);
  c.LocateCursor(10, 20);
  c.PrintText("x");
  // This must be a copy: a reference would follow the live screen, and the pixels would be
  // compared with themselves.
  const Screen before = run.screen();
  c.SetScreenMode(ScreenMode::Graphics320x200);
  EXPECT_EQ(run.screen().pixels, before.pixels);
  // The cursor is still behind the "x" printed at column 20. A real switch would have cleared the
  // pixels and sent it back to the top.
  EXPECT_EQ(run.screen().cursorColumn, 21);
  c.PrintText("y");
  EXPECT_EQ(testing::ColourAt(run.screen(), 10, 21), 14);
}

TEST(ScreenModes, ASwitchClearsToColourZeroWithTextColourFifteen) {
  HeadlessRun run("");
  Console& c = run.console();
  c.SetScreenMode(ScreenMode::Graphics320x200);
  c.SetColor(2);
  c.LocateCursor(3, 3);
  c.PrintText("x");
  c.SetScreenMode(ScreenMode::Graphics640x480);
  // A reference to the live screen, so the "z" printed further down shows through it. The check
  // for all zeros has to come before that print.
  const Screen& s = run.screen();
  EXPECT_EQ(s.width, 640);
  EXPECT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [](std::uint8_t p) { return p == 0; }));
  EXPECT_EQ(s.cursorRow, 1);
  c.PrintText("z");
  EXPECT_EQ(testing::ColourAt(s, 1, 1), 15);
}

// The cases lie just outside the limits: rows 1 to 25, columns 1 to 80, foregrounds up to 31 and
// backgrounds up to 15 in the text mode. Others are calls that the current mode does not allow,
// such as a border colour in a graphics mode.
TEST(Faults, ArgumentsOffTheGridAreIllegalFunctionCalls) {
  struct Case {
    const char* what;
    std::function<void(Console&)> call;
  };
  const Case cases[] = {
      {"row 26", [](Console& c) { c.LocateCursor(26, 1); }},
      {"column 81", [](Console& c) { c.LocateCursor(1, 81); }},
      {"row 0", [](Console& c) { c.LocateCursor(0, 1); }},
      {"foreground 32", [](Console& c) { c.SetColor(32); }},
      {"background 16", [](Console& c) { c.SetColor(1, 16); }},
      {"border in a graphics mode", [](Console& c) { c.SetScreenMode(ScreenMode::Graphics320x200); c.SetColor(1, 0, 2); }},
      {"colour 16 at 640 x 480", [](Console& c) { c.SetScreenMode(ScreenMode::Graphics640x480); c.SetColor(16); }},
      {"a line in the text mode", [](Console& c) { c.DrawLine(0, 0, 1, 1, 1); }},
      {"a negative wait", [](Console& c) { c.WaitKeyOrSeconds(-1); }},
  };
  for (const Case& k : cases) {
    // A fault ends the program, so every case needs a run of its own.
    HeadlessRun run("wait 0.5\nkey a\n");  // the key that the fault's message waits for
    const int status = run.Run(k.call);
    EXPECT_EQ(status, 1) << k.what;
    // Only part of the message is sought, because the name of the faulting call follows it, as in
    // "Illegal function call in LocateCursor".
    EXPECT_NE(run.endMessage().find("Illegal function call"), std::string::npos) << k.what;
    EXPECT_EQ(run.screen().mode, ScreenMode::Text80x25) << k.what;
  }
}

TEST(Faults, TheMessageAsksForAKeyAndEndsInTheTextMode) {
  HeadlessRun run("wait 5\nsnap x\nkey Space\n");
  const int status = run.Run([](Console& c) {
    c.SetScreenMode(ScreenMode::Graphics320x200);
    c.LocateCursor(3, 5);
    c.PrintText("abc");
    // 300 is out of range and raises the fault while a graphics mode is on, so the return to the
    // text mode can be seen below.
    c.SetColor(300);
  });
  EXPECT_EQ(status, 1);
  // The program waited for the key before it ended: the scripted key came 5 s later.
  EXPECT_GT(run.console().Now(), 5'000'000);
  EXPECT_EQ(run.screen().mode, ScreenMode::Text80x25);
}

TEST(Faults, LocatingRowTwentyFiveIsFine) {
  HeadlessRun run("");
  // Run gives -1 when the function simply returns without ending the program, so this value shows
  // that neither call faulted.
  EXPECT_EQ(run.Run([](Console& c) { c.LocateCursor(25, 1); c.LocateCursor(25, 80); }), -1);
}

}  // namespace
}  // namespace zef
