/*
 * Compares three message screens with grids built by hand, cell by cell, in both character and
 * colour. The builders place the head line first and the body after it, so that later text covers
 * earlier text where they meet. The test shows a screen with an empty script, which leaves it
 * standing at its wait for a key, and then reads all 30 rows of 80 columns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "debrief/messages.h"
#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::ColourAt;
using testing::HeadlessRun;
using testing::RowText;

// What the 80 x 30 grid of the 640 x 480 screen should show: characters and the colour of each.
struct ExpectedGrid {
  std::vector<std::string> text = std::vector<std::string>(30, std::string(80, ' '));
  std::vector<std::vector<int>> colour = std::vector<std::vector<int>>(30, std::vector<int>(80, 0));

  // Rows and columns count from 1. Nothing wraps here, so s must end by column 80, and text that
  // runs over a row is placed in pieces. A blank takes colour 0 and so also wipes out whatever
  // stood in its cell.
  void Place(int row, int column, const std::string& s, int c) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(column - 1) + i;
      text[static_cast<std::size_t>(row - 1)][at] = s[i];
      colour[static_cast<std::size_t>(row - 1)][at] = s[i] == ' ' ? 0 : c;
    }
  }
};

constexpr int kBlue = 1;
constexpr int kCyan = 3;

ExpectedGrid WingCommanderRook() {
  ExpectedGrid g;
  g.Place(5, 10, "MESSAGE FOR WING COMMANDER Rook FROM IMPERIAL COMMAND:", kBlue);
  g.Place(6, 10, "Your heroic escape from a dying ZEF and glorious piloting", kCyan);
  g.Place(7, 10, "have earned you the rank of Wing Commander.  A shuttle is", kCyan);
  g.Place(8, 10, "waiting to take you to Aurelon for a ceremony in", kCyan);
  g.Place(9, 10, "your honor.  Well done, you cleared the asteroid field", kCyan);
  g.Place(10, 10, "enough for the Battle Carrier.", kCyan);
  return g;
}

// One character too long for the head row: "MESSAGE FOR " takes columns 10 to 21, which leaves 59
// for these 60.
const std::string kLongName = "Evander Quillon Maximilian Thorne, Starfighter of the Empire";

// The name does not fit after "MESSAGE FOR " and goes to row 6; the rest of the head line fits behind
// it; then the body, placed at its fixed rows, writes over the middle of the spilled row.
ExpectedGrid AceWithLongName() {
  ExpectedGrid g;
  g.Place(5, 10, "MESSAGE FOR ", kBlue);
  g.Place(6, 1, kLongName, kBlue);
  g.Place(6, 61, " FROM AURELON:", kBlue);
  // These 48 characters cover columns 10 to 57, so only the first nine characters of the name and
  // its last three are still there in blue.
  g.Place(6, 10, "Your superb piloting was dampened by the loss of", kCyan);
  g.Place(7, 10, "your fighter, but your heroic escape will be shown", kCyan);
  g.Place(8, 10, "many times over on the newscasts of millions.  You", kCyan);
  g.Place(9, 10, "are from this day forth, an Ace.", kCyan);
  return g;
}

ExpectedGrid LieutenantRook() {
  ExpectedGrid g;
  g.Place(5, 10, "MESSAGE FROM AURELON:", kBlue);
  g.Place(6, 10, "Being a skilled pilot, you ejected in time", kCyan);
  g.Place(7, 10, "and were able to signal an Imperial shuttle.", kCyan);
  g.Place(8, 10, "Your skilled piloting has pleased the Empire", kCyan);
  g.Place(9, 10, "and you have been promoted to Lieutenant ", kCyan);
  // The name starts a row of its own, with the full stop directly behind it.
  g.Place(10, 10, "Rook.", kCyan);
  return g;
}

TEST(MessageScreens, ShowHeadAndBodyCellByCell) {
  // The grid continues the head line at column 61, which is right only for a name of exactly 60
  // characters.
  ASSERT_EQ(kLongName.size(), 60u);
  const struct {
    const char* name;
    std::function<void(Console&)> show;
    ExpectedGrid expected;
  } cases[] = {
      {"wing commander", [](Console& c) { ShowWingCommanderMessage(c, "Rook"); }, WingCommanderRook()},
      {"ace, long name", [](Console& c) { ShowAceMessage(c, kLongName); }, AceWithLongName()},
      {"lieutenant", [](Console& c) { ShowLieutenantMessage(c, "Rook"); }, LieutenantRook()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run("");
    EXPECT_EQ(run.Run(c.show), 3);  // waiting for the key that leads to the credits
    const Screen& screen = run.screen();
    ASSERT_EQ(screen.mode, ScreenMode::Graphics640x480);
    for (int row = 1; row <= 30; ++row) {
      EXPECT_EQ(RowText(screen, row), c.expected.text[static_cast<std::size_t>(row - 1)]) << "row " << row;
      for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(ColourAt(screen, row, column),
                  c.expected.colour[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)])
            << "row " << row << ", column " << column;
      }
    }
  }
}

}  // namespace
}  // namespace zef
