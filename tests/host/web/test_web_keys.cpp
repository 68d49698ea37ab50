// The page's key events as PC keys: the same keys, bytes and scan codes as the window gives.
#include <gtest/gtest.h>

#include "console/pc_keys.h"
#include "host/web/web_keys.h"

namespace zef {
namespace {

page::KeyMessage Down(const char* code, const char* key, bool shift = false, bool ctrl = false, bool alt = false,
                      bool numLock = false) {
  return {true, code, key, shift, ctrl, alt, numLock};
}

struct Case {
  page::KeyMessage message;
  const char* scriptName;  // the press it must be, as a script names it
};

TEST(WebKeys, EachKeyPressesThePcKeyAScriptNamesSo) {
  for (const Case& c : {Case{Down("ArrowUp", "ArrowUp"), "Up"}, Case{Down("Space", " "), "Space"},
                        Case{Down("Enter", "Enter"), "Enter"}, Case{Down("Escape", "Escape"), "Esc"},
                        Case{Down("Backspace", "Backspace"), "Backspace"}, Case{Down("F10", "F10"), "F10"},
                        Case{Down("KeyA", "a"), "a"}, Case{Down("KeyA", "A", true), "A"},
                        Case{Down("Digit2", "2"), "2"}, Case{Down("KeyC", "c", false, true), "Ctrl+C"},
                        Case{Down("KeyX", "x", false, false, true), "Alt+X"},
                        Case{Down("ArrowLeft", "ArrowLeft", false, true), "Ctrl+Left"},
                        Case{Down("Numpad8", "ArrowUp"), "Kp8"}, Case{Down("Numpad8", "8", false, false, false, true), "8"},
                        Case{Down("NumpadEnter", "Enter"), "KpEnter"}, Case{Down("ShiftLeft", "Shift", true), "Shift"},
                        Case{Down("KeyE", "\xC3\xA9"), "\xC3\xA9"}, Case{Down("", "x"), "x"}}) {
    WebKeys keys;
    const std::optional<InputEvent> event = keys.Translate(c.message);
    const std::optional<KeyStroke> expected = KeyStrokeByName(c.scriptName);
    ASSERT_TRUE(event && expected) << c.scriptName;
    EXPECT_EQ(event->kind, InputEvent::Kind::KeyPress) << c.scriptName;
    EXPECT_EQ(event->key, expected->key) << c.scriptName;
    EXPECT_EQ(event->bytes, expected->bytes) << c.scriptName;
  }
}

TEST(WebKeys, AReleaseLetsGoOfThePressAndASecondDownIsNoPress) {
  WebKeys keys;
  ASSERT_TRUE(keys.Translate(Down("ArrowLeft", "ArrowLeft")));
  EXPECT_FALSE(keys.Translate(Down("ArrowLeft", "ArrowLeft"))) << "the PC keyboard repeats by itself";
  page::KeyMessage up = Down("ArrowLeft", "ArrowLeft");
  up.down = false;
  const std::optional<InputEvent> release = keys.Translate(up);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->kind, InputEvent::Kind::KeyRelease);
  EXPECT_EQ(release->key, KeyStrokeByName("Left")->key);
  EXPECT_FALSE(keys.Translate(up)) << "a key that is up is released once";
}

TEST(WebKeys, KeysNoPcHadPressNothing) {
  for (const char* key : {"Meta", "AudioVolumeUp", "F13", "Unidentified"}) {
    WebKeys keys;
    EXPECT_FALSE(keys.Translate(Down("Foreign", key))) << key;
  }
}

TEST(WebKeys, ACharacterCodePage437CannotShowIsStillAPress) {
  WebKeys keys;
  const std::optional<InputEvent> event = keys.Translate(Down("KeyQ", "\xE2\x82\xAC"));  // the euro sign
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, InputEvent::Kind::KeyPress);
  EXPECT_EQ(event->bytes, "");
}

std::vector<InputEvent> PadEvents(WebKeys& keys, std::uint32_t buttons, double x = 0.0, double y = 0.0) {
  std::vector<InputEvent> out;
  keys.Pads({buttons, x, y}, out);
  return out;
}

TEST(WebKeys, APadsButtonsAndStickAreTheKeysOfThePadTable) {
  struct PadCase {
    std::uint32_t buttons;
    double x, y;
    const char* scriptName;
  };
  for (const PadCase& c : {PadCase{1U << 0, 0, 0, "Space"}, PadCase{1U << 1, 0, 0, "Esc"}, PadCase{1U << 9, 0, 0, "Enter"},
                           PadCase{1U << 12, 0, 0, "Up"}, PadCase{1U << 15, 0, 0, "Right"}, PadCase{0, -0.9, 0, "Left"},
                           PadCase{0, 0, 0.7, "Down"}}) {
    WebKeys keys;
    const std::vector<InputEvent> down = PadEvents(keys, c.buttons, c.x, c.y);
    ASSERT_EQ(down.size(), 1U) << c.scriptName;
    EXPECT_EQ(down[0].kind, InputEvent::Kind::KeyPress);
    EXPECT_EQ(down[0].key, KeyStrokeByName(c.scriptName)->key) << c.scriptName;
    EXPECT_TRUE(PadEvents(keys, c.buttons, c.x, c.y).empty()) << "held, not pressed again: " << c.scriptName;
    const std::vector<InputEvent> up = PadEvents(keys, 0);
    ASSERT_EQ(up.size(), 1U) << c.scriptName;
    EXPECT_EQ(up[0].kind, InputEvent::Kind::KeyRelease);
  }
}

TEST(WebKeys, TheDpadAndTheStickTogetherHoldOneKey) {
  WebKeys keys;
  EXPECT_EQ(PadEvents(keys, 1U << 14).size(), 1U);
  EXPECT_TRUE(PadEvents(keys, 1U << 14, -1.0).empty());
  EXPECT_TRUE(PadEvents(keys, 0, -1.0).empty()) << "the stick still holds Left";
  EXPECT_TRUE(PadEvents(keys, 0, -0.3).size() == 1U) << "inside half way the stick lets go";
}

}  // namespace
}  // namespace zef
