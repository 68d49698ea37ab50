/*
 * Shows the credits as fixed texts at fixed places, then flashes a closing line and ends the
 * program. Every text outside the flashing line goes through PrintAt, which counts rows from a
 * base row. A waiting Esc is looked for once, after the first clearing and before any text is
 * printed.
 */
#include "debrief/credits.h"

#include <string_view>

#include "console/rounding.h"
#include "debrief/flashing_line.h"

namespace zef {

namespace {

// Our own credits, each as wide as the line it stands in.
constexpr std::string_view kProgrammers = "The ZEF Pilot developers";
constexpr std::string_view kMoreProgrammers = "and the contributors of ZEF Pilot";
constexpr std::string_view kTeam = "The ZEF team";
constexpr std::string_view kFontAuthor = "VileR's Oldschool PC Font Pack";
constexpr std::string_view kSupporters = "All who fly the ZEF fighter";
constexpr std::string_view kDistraction = "The asteroid";
constexpr std::string_view kMoreDistraction = "The PC beep";
// The columns in RunCredits are constants chosen for these lengths, so a text of another length
// must stop the build. The longest, 33 characters from column 2, ends at column 34 of 40.
static_assert(kProgrammers.size() == 24 && kMoreProgrammers.size() == 33 && kTeam.size() == 12 &&
              kFontAuthor.size() == 30 && kSupporters.size() == 27 && kDistraction.size() == 12 &&
              kMoreDistraction.size() == 11);
// Shows only faintly, in very dark grey, between the two blue lines it covers exactly.
constexpr std::string_view kFaintClosingLine = "THANKS, PILOT!";
// As long as "PLAY IT AGAIN!", so that each phase overwrites the one before and leaves no stray
// letters.
static_assert(kFaintClosingLine.size() == 14);

void PrintAt(Console& console, float BaseRow, float offset, int column, std::string_view text) {
  // The row is a float sum rounded to a whole row; base 1 and offset 14 give row 15.
  console.LocateCursor(static_cast<int>(RoundHalfEven(BaseRow + offset)), column);
  console.PrintLine(text);
}

}  // namespace

void RunCredits(Console& console) {
  console.ClearScreen();
  console.SetScreenMode(ScreenMode::Graphics320x200);
  console.SetColor(14);
  // The oldest key still waiting decides: Esc ends the program at once; anything else is dropped.
  if (console.ReadKeyNoWait() == "\x1b") console.EndProgram();

  const float BaseRow = 1.0f;
  PrintAt(console, BaseRow, 0, 10, "PROGRAMMING TEAM:");
  PrintAt(console, BaseRow, 1, 7, kProgrammers);
  PrintAt(console, BaseRow, 3, 2, kMoreProgrammers);
  PrintAt(console, BaseRow, 6, 12, "PR AND MARKETING:");
  PrintAt(console, BaseRow, 7, 15, kTeam);
  PrintAt(console, BaseRow, 10, 12, "GRAPHICS DESIGN:");
  PrintAt(console, BaseRow, 11, 7, kFontAuthor);
  PrintAt(console, BaseRow, 14, 15, "SOUND FX:");
  PrintAt(console, BaseRow, 15, 14, kTeam);
  console.WaitKeyOrSeconds(6);

  console.ClearScreen();
  PrintAt(console, BaseRow, 0, 8, "WITH EMOTIONAL SUPPORT FROM:");
  PrintAt(console, BaseRow, 1, 8, kSupporters);
  console.WaitKeyOrSeconds(1);
  // No clearing comes before this, so these lines join the supporters already on the screen.
  PrintAt(console, BaseRow, 5, 12, "AND DISTRACTION FROM:");
  PrintAt(console, BaseRow, 6, 15, kDistraction);
  PrintAt(console, BaseRow, 9, 15, kMoreDistraction);
  console.WaitKeyOrSeconds(2);

  console.ClearScreen();
  float Pass = 0;
  // The count moves in whole steps, which a float holds exactly, so it meets 8 after eight passes;
  // a fractional step could miss it and loop forever.
  while (Pass != 8) {
    FlashPass(console, 12, 15, {{{1, "PLAY IT AGAIN!", 250}, {17, kFaintClosingLine, 300}, {9, "PLAY IT AGAIN!", 250}}});
    Pass += 1;
  }
  console.EndProgram();
}

}  // namespace zef
