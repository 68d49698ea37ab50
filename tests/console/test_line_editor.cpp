// The line editor's keys, each checked by the line it returns and what the screen shows.
#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::HeadlessRun;
using testing::TextAt;

struct EditCase {
  const char* name;
  const char* script;  // keys typed, then Enter is added
  const char* line;    // the item InputLine returns
};

// Each edit starts with a double quote, so that InputLine returns the rest of the line as the editor
// left it, blanks included (the quote itself is at index 0, where Home lands).
std::string Edit(const std::string& keys) {
  HeadlessRun run(keys + "key Enter\n");
  std::string line;
  run.Run([&](Console& c) { line = c.InputLine("", false); });
  return line;
}

class LineEditorKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, Edit) {
  EXPECT_EQ(Edit(std::string("text \"\n") + GetParam().script), GetParam().line);
}

const EditCase kEditCases[] = {
    {"Typing", "text abc\n", "abc"},
    {"OverwriteReplaces", "text abc\nkey Left x2\ntext X\n", "aXc"},
    {"InsertMovesTheRestRight", "text abc\nkey Left x2\nkey Ins\ntext XY\n", "aXYbc"},
    {"CtrlRTogglesInsert", "text abc\nkey Home\nkey Ctrl+R\ntext Z\n", "Z\"abc"},
    {"LeftSwitchesInsertOff", "text abc\nkey Ins\nkey Left\ntext Z\n", "abZ"},
    {"BackspaceDeletesLeft", "text abc\nkey Backspace\n", "ab"},
    {"BackspaceAtTheStartDeletesUnderTheCursor", "text abc\nkey Home\nkey Backspace\n", "abc"},
    {"DelDeletesUnderTheCursor", "text abc\nkey Left x2\nkey Del\n", "ac"},
    {"RightAtTheEndAddsABlank", "text ab\nkey Right x2\ntext c\n", "ab  c"},
    {"HomeAndEnd", "text bc\nkey Home\nkey Right\nkey End\ntext d\n", "bcd"},
    {"CtrlKAndCtrlN", "text bc\nkey Ctrl+K\nkey Ctrl+N\ntext d\n", "bcd"},
    {"CtrlEndErasesToTheEnd", "text abc def\nkey Left x4\nkey Ctrl+End\n", "abc"},
    {"CtrlEErasesToTheEnd", "text abcdef\nkey Left x3\nkey Ctrl+E\n", "abc"},
    {"EscErasesTheLine", "text abc\nkey Esc\ntext x\n", "x"},
    {"CtrlUErasesTheLine", "text abc\nkey Ctrl+U\n", ""},
    {"CtrlLeftToThePreviousWord", "text ab cd-ef\nkey Ctrl+Left\ntext X\n", "ab cd-Xf"},
    {"CtrlBTwice", "text ab cd\nkey Ctrl+B x2\ntext X\n", "Xb cd"},
    {"CtrlRightToTheNextWord", "text ab cd ef\nkey Home\nkey Right\nkey Ctrl+Right\ntext X\n", "ab Xd ef"},
    {"CtrlFPastTheLastWord", "text ab cd\nkey Home\nkey Ctrl+F x3\ntext X\n", "ab cdX"},
    {"TabToTheNextMultipleOfEight", "text abc\nkey Tab\ntext X\n", "abc    X"},
    {"UpDownAndBellsChangeNothing", "text ab\nkey Up\nkey Down\nkey Ctrl+G\nkey Ctrl+L\nkey Ctrl+J\nkey F1\n", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorKeys, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, TheLineHoldsAtMost255Characters) {
  // The quote counts; 254 more fill the line, the rest beep and change nothing.
  EXPECT_EQ(Edit("text \"\nkey a x260\n").size(), 254U);
  EXPECT_EQ(Edit("text \"\nkey a x254\nkey Home\nkey Ins\ntext b\n").size(), 254U);
  EXPECT_EQ(Edit("text \"\nkey a x250\nkey Tab\n").size(), 250U);
}

TEST(LineEditor, TheEchoWrapsAndScrollsLikeOtherOutput) {
  HeadlessRun run("key x x100\nkey Home\nkey Del\nkey Enter\n");
  std::string line;
  run.Run([&](Console& c) {
    c.LocateCursor(24, 1);
    line = c.InputLine("", false);
  });
  EXPECT_EQ(line, std::string(99, 'x'));
  // 100 characters from row 24 scrolled once; the delete pulled the second row back by one.
  const Screen& s = run.screen();
  EXPECT_EQ(TextAt(s, 23, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(TextAt(s, 24, 1, 20), std::string(19, 'x') + " ");
}

TEST(LineEditor, TheCursorShowsAtTheInsertionPointWhileItWaits) {
  HeadlessRun run("text abc\nkey Left\nkey Ins\nsnap s\n");
  run.Run([](Console& c) {
    c.LocateCursor(2, 5);
    c.InputLine("", false);
  });
  const Screen& s = run.screen();
  EXPECT_TRUE(s.cursorShown);
  EXPECT_EQ(s.cursorRow, 2);
  EXPECT_EQ(s.cursorColumn, 7);
  EXPECT_EQ(s.cursorShape, CursorShape::HalfBlock);
}

}  // namespace
}  // namespace zef
