// The keyboard core's rules beyond a key's own press (tests/host/live/key_cases.h has those, through
// both adapters): the pause, the game pads' keys, the focus, the browser's host keys, and what the
// player's keys do in a replay and after the program's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/live/key_cases.h"
#include "host/live/keyboard_core.h"

namespace zef {
namespace {

using key_cases::ExpectKey;
using Kind = KeyAction::Kind;
using Press = InputEvent::Kind;

// Bits of the mask a pad report carries, so buttons held together are joined with `|`, as in `kA |
// kB`.
constexpr std::uint32_t kA = 1U << 0, kB = 1U << 1, kStart = 1U << 9, kUp = 1U << 12, kRight = 1U << 15,
                        kLeft = 1U << 14;

// Keys by their place, as an adapter gives them.
KeyEvent Down(int place, const char* text = "") { return {.place = place, .text = text}; }
KeyEvent Up(int place) { return {.down = false, .place = place}; }
constexpr int kSpaceKey = 0x2C, kShiftKey = 0xE1, kPauseKey = 0x48, kLeftKey = 0x50;

// A keyboard core while the player's program runs.
struct Core {
  // A program of the player's, not a replay, has already begun when a test starts; in a replay or
  // after a program's end the same keys would not reach the PC. `padPlayer` tells the core that
  // the player uses a pad, so a line being read brings up the pad keyboard at once.
  explicit Core(bool inBrowser = false, bool padPlayer = false) : keys({.inBrowser = inBrowser}) {
    keys.ProgramBegan(false, padPlayer);
  }
  KeyboardCore keys;
  std::vector<KeyAction> out;
  // Actions are appended to `out` and the core is returned, so a chain of events leaves all its
  // actions there in order.
  Core& Take(const KeyEvent& event) {
    keys.Take(event, out);
    return *this;
  }
  // Takes the whole state of the pads as it now is, not a change: a button left out of `buttons`
  // counts as let go, and `Pads(0)` releases everything and centres the stick.
  Core& Pads(std::uint32_t buttons, double x = 0.0, double y = 0.0) {
    keys.TakePads({buttons, x, y}, out);
    return *this;
  }
  // Hands over the actions gathered since the last call and leaves `out` empty, so each check sees
  // just what its own events caused.
  std::vector<KeyAction> Done() { return std::exchange(out, {}); }
};

TEST(KeyboardCore, PauseHoldsThePcUntilTheNextKeyWhichIsSwallowed) {
  Core k;
  k.Take(Down(kPauseKey)).Take(Up(kPauseKey));
  // The pause outlasts the release of the key that began it.
  EXPECT_TRUE(k.keys.Paused());
  // Shift does not end the pause; the next real key does, and neither it nor its release reach the PC.
  k.Take(Down(kShiftKey)).Take(Up(kShiftKey)).Take(Down(kSpaceKey, " ")).Take(Up(kSpaceKey));
  EXPECT_FALSE(k.keys.Paused());
  const std::vector<KeyAction> out = k.Done();
  // Six events give four actions: the release of Pause, and the press and release of Space, reach
  // the PC as nothing, while Space's press turns into the Resume.
  ASSERT_EQ(out.size(), 4U);
  EXPECT_EQ(out[0].kind, Kind::Pause);
  ExpectKey(out[1], Press::KeyPress, "Shift");
  ExpectKey(out[2], Press::KeyRelease, "Shift");
  EXPECT_EQ(out[3].kind, Kind::Resume);
  // Pause again, and Pause ends it.
  k.Take(Down(kPauseKey)).Take(Up(kPauseKey)).Take(Down(kPauseKey)).Take(Up(kPauseKey));
  // Four events, two actions: the second press of Pause ends the pause and does not start another,
  // and both releases are silent.
  const std::vector<KeyAction> twice = k.Done();
  ASSERT_EQ(twice.size(), 2U);
  EXPECT_EQ(twice[0].kind, Kind::Pause);
  EXPECT_EQ(twice[1].kind, Kind::Resume);
}

TEST(KeyboardCore, APadsKeyReachesThePcAndEndsAPauseAsAKeyDoes) {
  Core k;
  k.Pads(kLeft).Pads(0);
  const std::vector<KeyAction> relayed = k.Done();
  ASSERT_EQ(relayed.size(), 2U);
  ExpectKey(relayed[0], Press::KeyPress, "Left");
  ExpectKey(relayed[1], Press::KeyRelease, "Left");

  k.Take(Down(kPauseKey)).Take(Up(kPauseKey)).Pads(kLeft);
  EXPECT_FALSE(k.keys.Paused());
  // The release of the Left that ended the pause is swallowed too; the press after it is a new one
  // and goes through as the third action.
  k.Pads(0).Pads(kLeft);
  const std::vector<KeyAction> out = k.Done();
  ASSERT_EQ(out.size(), 3U) << "the press that ended the pause and its release were passed on";
  EXPECT_EQ(out[0].kind, Kind::Pause);
  EXPECT_EQ(out[1].kind, Kind::Resume);
  ExpectKey(out[2], Press::KeyPress, "Left");
}

TEST(KeyboardCore, APadsButtonsAndStickAreTheKeysOfThePadTableNotedAsTheGameControllers) {
  struct PadCase {
    std::uint32_t buttons;
    double x, y;
    const char* name;
  };
  for (const PadCase& c : {PadCase{kA, 0, 0, "Space"}, PadCase{kB, 0, 0, "Esc"}, PadCase{kStart, 0, 0, "Enter"},
                           PadCase{kUp, 0, 0, "Up"}, PadCase{kRight, 0, 0, "Right"}, PadCase{0, -0.9, 0, "Left"},
                           PadCase{0, 0, 0.7, "Down"}}) {
    // A new core for each case, so that no key held by the case before can hide a press.
    Core k;
    const std::vector<KeyAction> down = k.Pads(c.buttons, c.x, c.y).Done();
    ASSERT_EQ(down.size(), 1U) << c.name;
    ExpectKey(down[0], Press::KeyPress, c.name);
    EXPECT_EQ(down[0].note, "game controller");
    // Pad keys count as real keys, not as a modifier alone, which is what lets them end a pause.
    EXPECT_FALSE(down[0].modifierOnly);
    // The same state reported twice is no change, and so gives no action.
    EXPECT_TRUE(k.Pads(c.buttons, c.x, c.y).Done().empty()) << "held, not pressed again: " << c.name;
    const std::vector<KeyAction> up = k.Pads(0).Done();
    ASSERT_EQ(up.size(), 1U) << c.name;
    ExpectKey(up[0], Press::KeyRelease, c.name);
  }
}

TEST(KeyboardCore, TheDpadAndTheStickTogetherHoldOneKey) {
  Core k;
  // One press of Left from the D-pad; the next two reports change only what holds the key, so they
  // yield nothing, and the key comes up when neither source holds it: the D-pad is at 0 and the
  // stick at -0.3.
  EXPECT_EQ(k.Pads(kLeft).Done().size(), 1U);
  EXPECT_TRUE(k.Pads(kLeft, -1.0).Done().empty());
  EXPECT_TRUE(k.Pads(0, -1.0).Done().empty()) << "the stick still holds Left";
  EXPECT_EQ(k.Pads(0, -0.3).Done().size(), 1U) << "inside half way the stick lets go";
}

TEST(KeyboardCore, AKeyHeldByTheKeyboardAndAPadIsOneKey) {
  Core k;
  // Left goes down with the first of its two holders and up with the last: the pad's press finds
  // it already down, and the pad's release leaves it held by the keyboard. Four events therefore
  // give two actions.
  k.Take(Down(kLeftKey)).Pads(kLeft).Pads(0).Take(Up(kLeftKey));
  const std::vector<KeyAction> out = k.Done();
  ASSERT_EQ(out.size(), 2U);
  ExpectKey(out[0], Press::KeyPress, "Left");
  ExpectKey(out[1], Press::KeyRelease, "Left");
}

TEST(KeyboardCore, ThePadsKeyboardTypesKeysLetGoAtOnceAndAKeyOfTheKeyboardPutsItAway) {
  Core k(false, true);
  // Nothing is held here, so bringing up the keyboard adds no release to `out`; the count of two
  // below relies on that.
  k.keys.ReadingLine(true, k.out);
  ASSERT_TRUE(k.keys.Pads().KeyboardShown());
  // A picks the highlighted key, which is 1 at first, instead of pressing Space as it does outside
  // a line.
  const std::vector<KeyAction> typed = k.Pads(kA).Pads(0).Done();
  ASSERT_EQ(typed.size(), 2U);
  ExpectKey(typed[0], Press::KeyPress, "1");
  EXPECT_EQ(typed[0].note, "game controller");
  ExpectKey(typed[1], Press::KeyRelease, "1");
  k.Take({.repeat = true, .place = kLeftKey});
  EXPECT_TRUE(k.keys.Pads().KeyboardShown()) << "a platform's repeat is no key pressed";
  k.Take(Down(kLeftKey));
  EXPECT_FALSE(k.keys.Pads().KeyboardShown());
}

TEST(KeyboardCore, LosingTheFocusLetsGoOfThePadsKeysWhichDoNothingUntilLetGo) {
  Core k;
  // `Done()` throws away the two presses, Space from the pad's A and Left from the keyboard, so
  // what follows holds only what losing the focus causes.
  k.Pads(kA).Take(Down(kLeftKey)).Done();
  EXPECT_TRUE(k.keys.Pads().HoldsKeys());
  k.keys.FocusLost(k.out);
  const std::vector<KeyAction> out = k.Done();
  // The keyboard's Left is let go along with the pad's Space, so the PC is left with no key stuck
  // down. The order of the two releases is left open.
  ASSERT_EQ(out.size(), 2U);
  for (const KeyAction& action : out) EXPECT_EQ(action.event.kind, Press::KeyRelease);
  EXPECT_FALSE(k.keys.Pads().HoldsKeys());
  EXPECT_TRUE(k.Pads(kA).Done().empty()) << "A, still down, does nothing";
  // B is new in this report while A is still the button held since before the focus went, so one
  // press comes out, not two.
  const std::vector<KeyAction> b = k.Pads(kA | kB).Done();
  ASSERT_EQ(b.size(), 1U);
  ExpectKey(b[0], Press::KeyPress, "Esc");
}

TEST(KeyboardCore, InABrowserPauseNeitherHoldsThePcNorSwallowsTheNextKey) {
  Core k(true);
  k.Take(Down(kPauseKey)).Take(Up(kPauseKey)).Take(Down(kSpaceKey, " ")).Take(Up(kSpaceKey));
  EXPECT_FALSE(k.keys.Paused());
  const std::vector<KeyAction> out = k.Done();
  // Pause gives no action at all here, neither a Pause nor a key for the PC, and the Space after
  // it keeps both its press and its release.
  ASSERT_EQ(out.size(), 2U);
  ExpectKey(out[0], Press::KeyPress, "Space");
  ExpectKey(out[1], Press::KeyRelease, "Space");
}

}  // namespace
}  // namespace zef
