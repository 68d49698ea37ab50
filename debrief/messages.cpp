/*
 * Draws the message screens that close a game. Each one hands its texts to ShowMessageFrame and
 * then calls FinishMessage, which leads into the credits and so to the end of the program.
 * Whatever a screen adds of its own must therefore come between those two calls.
 */
#include "debrief/messages.h"

#include "debrief/credits.h"

namespace zef {

// The pieces and lines are only viewed and not kept, so they need to live no longer than the call.
void ShowMessageFrame(Console& console, std::initializer_list<std::string_view> headPieces,
                      std::initializer_list<std::string_view> bodyLines) {
  console.ClearScreen();
  console.SetScreenMode(ScreenMode::Graphics640x480);
  console.SetColor(1);
  console.LocateCursor(5, 10);
  std::size_t left = headPieces.size();
  for (const std::string_view piece : headPieces) {
    // Counting down before the test makes the last piece see 0 and end the line: three pieces see
    // 2, 1 and 0. An empty list prints nothing.
    if (--left > 0) {
      console.PrintText(piece);
    } else {
      console.PrintLine(piece);
    }
  }
  console.SetColor(3);
  // Fixed rows: they write over whatever a long head line spilled below row 5.
  int row = 6;
  for (const std::string_view line : bodyLines) {
    console.LocateCursor(row++, 10);
    console.PrintLine(line);
  }
}

// RunCredits does not return, which lets this function and its callers be [[noreturn]]. It also
// reads the oldest waiting key, so an Esc still waiting by then ends the program without the
// credits.
void FinishMessage(Console& console) {
  console.WaitKeyOrSeconds(0);
  RunCredits(console);
}

// The fixed pieces take 27 and 23 characters, and columns 10 to 80 hold 71, so the head line fits
// on row 5 with a name of up to 21.
void ShowWingCommanderMessage(Console& console, const std::string& PilotName) {
  ShowMessageFrame(console, {"MESSAGE FOR WING COMMANDER ", PilotName, " FROM IMPERIAL COMMAND:"},
                   {"Your heroic escape from a dying ZEF and glorious piloting",
                    "have earned you the rank of Wing Commander.  A shuttle is",
                    "waiting to take you to Aurelon for a ceremony in",
                    "your honor.  Well done, you cleared the asteroid field",
                    "enough for the Battle Carrier."});
  FinishMessage(console);
}

void ShowAceMessage(Console& console, const std::string& PilotName) {
  ShowMessageFrame(console, {"MESSAGE FOR ", PilotName, " FROM AURELON:"},
                   {"Your superb piloting was dampened by the loss of",
                    "your fighter, but your heroic escape will be shown",
                    "many times over on the newscasts of millions.  You",
                    "are from this day forth, an Ace."});
  FinishMessage(console);
}

void ShowLieutenantMessage(Console& console, const std::string& PilotName) {
  ShowMessageFrame(console, {"MESSAGE FROM AURELON:"},
                   {"Being a skilled pilot, you ejected in time",
                    "and were able to signal an Imperial shuttle.",
                    "Your skilled piloting has pleased the Empire",
                    "and you have been promoted to Lieutenant "});
  // The promotion reads on: the name and a full stop on the next row.
  console.LocateCursor(10, 10);
  // The four body lines fill rows 6 to 9, so the name takes row 10; a fifth body line would be
  // overwritten. PrintText leaves the line open for the full stop.
  console.PrintText(PilotName);
  console.PrintLine(".");
  FinishMessage(console);
}

void ShowRecoveryMessage(Console& console) {
  ShowMessageFrame(console, {"MESSAGE FROM AURELON:"},
                   {"We were able to recover you in an Imperial",
                    "shuttle.  Next time you may not be so lucky.",
                    "However, we are sending you to advanced training",
                    "because of your faithful service to the Empire."});
  FinishMessage(console);
}

// The word split by a hyphen runs from row 9 to row 10, so the last two lines must stay together.
void ShowLuckyMessage(Console& console) {
  ShowMessageFrame(console, {"MESSAGE FROM AURELON:"},
                   {"You are lucky the Empire makes such proficient",
                    "ejection seats. You are no ace yet, but your",
                    "training has shown progress.  Continue your",
                    "progression and someday you might be congrat-",
                    "ulated personally by the Emperor."});
  FinishMessage(console);
}

void ShowDisgraceMessage(Console& console) {
  ShowMessageFrame(console, {"MESSAGE FROM AURELON:"},
                   {"You have disgraced the Empire.  Your service",
                    "to the Emperor has shamed your squadron.  You",
                    "had the funeral of a beggar."});
  FinishMessage(console);
}

}  // namespace zef
