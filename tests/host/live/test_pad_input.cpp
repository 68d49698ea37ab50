/*
 * Drives the pads' input through successive states of buttons and stick and checks what each one
 * changes. Outside a line a button is a held key, reported in `keys` as a place with down or up;
 * while a program reads a line and the pad keyboard is shown, buttons move its highlight or type,
 * and the strokes land in `typed`. `NewProgram` tells whether the player uses a pad and comes
 * before `ReadingLine`, which brings the keyboard up or ends the line. Each call adds to the
 * `Changes` it is given, so a test clears them between steps it wants to tell apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/live/pad_input.h"

namespace zef {
namespace {

constexpr std::uint32_t kA = 1U << 0, kB = 1U << 1, kX = 1U << 2, kY = 1U << 3, kStart = 1U << 9;
constexpr std::uint32_t kUp = 1U << 12, kDown = 1U << 13, kLeft = 1U << 14, kRight = 1U << 15;
// The keys' places, as HID usages.
constexpr int kSpaceKey = 0x2C, kEnterKey = 0x28, kLeftKey = 0x50;
using Keys = std::vector<std::pair<int, bool>>;

// The pads pressed one button (or pushed the stick) and let go, as a person presses.
PadInput::Changes Press(PadInput& pads, std::uint32_t buttons, double x = 0.0, double y = 0.0) {
  // Both updates add to the same `changes`, so a key pressed and let go shows up as two entries in
  // `keys`. The second update matters for the next call as well: without it the same button would
  // still be held and would do nothing.
  PadInput::Changes changes;
  pads.Update(buttons, x, y, changes);
  pads.Update(0, 0.0, 0.0, changes);
  return changes;
}

// What the on-screen keyboard typed, as the bytes it queued ("\r" for Enter, "\b" for Backspace).
std::string Typed(const PadInput::Changes& changes) {
  std::string out;
  for (const InputEvent& stroke : changes.typed) out += stroke.bytes;
  return out;
}

// A pad player at a line, the keyboard up.
PadInput AtALine() {
  // The order counts: the program must be known as a pad player's when the line begins, or the
  // keyboard would wait for a first press.
  PadInput pads;
  pads.NewProgram(true);
  PadInput::Changes changes;
  pads.ReadingLine(true, changes);
  return pads;
}

TEST(PadState, SeveralPadsAreOneTheirButtonsTogetherEachAxisAsFarAsAnyPushesIt) {
  PadState pads;
  pads.Add({0b0001, 0.2, -0.9});
  pads.Add({0b0100, -0.7, 0.3});
  pads.Add({});
  // Buttons are joined, 0001 and 0100 giving 0101, and each axis keeps the value of greatest size
  // with its sign: -0.7 over 0.2 for x, -0.9 over 0.3 for y. The idle third pad does not pull
  // either back to the centre.
  EXPECT_EQ(pads.buttons, 0b0101U);
  EXPECT_EQ(pads.x, -0.7);
  EXPECT_EQ(pads.y, -0.9);
}

TEST(PadInput, OutsideALineTheButtonsAreHeldKeys) {
  PadInput pads;
  PadInput::Changes changes;
  pads.Update(kA | kLeft, 0.0, 0.0, changes);
  EXPECT_EQ(changes.keys, (Keys{{kSpaceKey, true}, {kLeftKey, true}}));
  changes = {};
  pads.Update(kA, 0.0, 0.0, changes);
  // A is still down in this report, so Left's release stands alone.
  EXPECT_EQ(changes.keys, (Keys{{kLeftKey, false}}));
  EXPECT_TRUE(changes.typed.empty());
}

TEST(PadInput, AtALineAPadPlayerTypesOnTheKeyboard) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> presses;
    std::string typed;
  };
  // Each case starts with the highlight on 1 and upper case. In the last one, up wraps to Shift,
  // and each right then moves one wide key on, to Space, Back and Enter, with A typing each: "
  // \b\r".
  for (const Case& c : std::vector<Case>{
           {"A types the highlighted key, the 1 at first", {kA}, "1"},
           {"right moves along the row", {kRight, kRight, kA}, "3"},
           {"left from the first key wraps to the last of the row", {kLeft, kA}, "0"},
           {"down goes to the letters, upper case at first", {kDown, kA}, "Q"},
           {"up from the top row wraps to the bottom row's wide keys", {kUp, kA}, ""},  // Shift: no key
           {"X switches the case", {kX, kDown, kA}, "q"},
           {"B erases, Y types a space, Start ends the line", {kB, kY, kStart}, "\b \r"},
           {"the bottom row: Space, Back and Enter", {kUp, kRight, kA, kRight, kA, kRight, kA}, " \b\r"},
       }) {
    PadInput pads = AtALine();
    ASSERT_TRUE(pads.KeyboardShown()) << c.what;
    PadInput::Changes changes;
    for (std::uint32_t button : c.presses) {
      const PadInput::Changes pressed = Press(pads, button);
      changes.typed.insert(changes.typed.end(), pressed.typed.begin(), pressed.typed.end());
      EXPECT_TRUE(pressed.keys.empty()) << c.what << ": no held keys while the keyboard is up";
    }
    EXPECT_EQ(Typed(changes), c.typed) << c.what;
  }
}

TEST(PadInput, TheStickMovesTheHighlightOncePerPush) {
  PadInput pads = AtALine();
  PadInput::Changes changes;
  pads.Update(0, 0.9, 0.0, changes);
  pads.Update(0, 1.0, 0.0, changes);  // still pushed: no second move
  pads.Update(0, 0.0, 0.0, changes);
  // From 1 the first push moves to 2, the stronger push adds no move, and centring the stick ends
  // it, so A types 2 and not 3.
  EXPECT_EQ(Typed(Press(pads, kA)), "2");
}

TEST(PadInput, TheFirstPressAtALineBringsUpTheKeyboardAndTypesNothingButStart) {
  PadInput pads;
  PadInput::Changes changes;
  pads.ReadingLine(true, changes);
  EXPECT_FALSE(pads.KeyboardShown()) << "a keyboard player sees no pad keyboard";
  // This A is spent on showing the keyboard; the next one types.
  EXPECT_EQ(Typed(Press(pads, kA)), "");
  EXPECT_TRUE(pads.KeyboardShown());
  EXPECT_EQ(Typed(Press(pads, kA)), "1");

  PadInput other;
  other.ReadingLine(true, changes);
  EXPECT_EQ(Typed(Press(other, kStart)), "\r") << "Start is Enter either way";
}

TEST(PadInput, AKeyOfTheKeyboardPutsThePadKeyboardAway) {
  PadInput pads = AtALine();
  pads.KeyboardUsed();
  EXPECT_FALSE(pads.KeyboardShown());
}

TEST(PadInput, TheStartThatEndedALineDoesNotPressEnterAgain) {
  PadInput pads = AtALine();
  PadInput::Changes changes;
  pads.Update(kStart, 0.0, 0.0, changes);
  EXPECT_EQ(Typed(changes), "\r");
  pads.ReadingLine(false, changes);
  // Cleared so that the check below sees only what the Start still held does once the line is
  // over.
  changes = {};
  pads.Update(kStart, 0.0, 0.0, changes);
  EXPECT_TRUE(changes.keys.empty()) << "held across the end of the line";
  pads.Update(0, 0.0, 0.0, changes);
  pads.Update(kStart, 0.0, 0.0, changes);
  EXPECT_EQ(changes.keys, (Keys{{kEnterKey, true}})) << "pressed anew";
}

TEST(PadInput, TheKeysHeldComeUpWhenTheKeyboardShowsAndWhenTheFocusGoes) {
  PadInput pads;
  pads.NewProgram(true);
  PadInput::Changes changes;
  pads.Update(kLeft, 0.0, 0.0, changes);
  changes = {};
  pads.ReadingLine(true, changes);
  // Left went down before the line began, and its later release would go to the keyboard, so it is
  // let go as the keyboard comes up.
  EXPECT_EQ(changes.keys, (Keys{{kLeftKey, false}}));

  PadInput other;
  other.Update(kA, 0.0, 0.0, changes);
  changes = {};
  other.ReleaseAll(changes);
  EXPECT_EQ(changes.keys, (Keys{{kSpaceKey, false}}));
  changes = {};
  // `ReleaseAll` lets the key go but remembers that the button is down; A must be let go and
  // pressed again before it counts.
  other.Update(kA, 0.0, 0.0, changes);
  EXPECT_TRUE(changes.keys.empty()) << "still held: not pressed again";
}

}  // namespace
}  // namespace zef
