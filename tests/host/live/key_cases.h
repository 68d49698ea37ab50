// One table of keys for both adapters of the keyboard core: the window's test sends each case as SDL's
// events, the page's as the page's KeyboardEvents, each through its adapter into a keyboard core as its
// host wires them, while the player's program runs, and both must give the same PC keys (the window
// acts on all the host's own keys, the page on Alt+Enter alone).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "host/live/keyboard_core.h"

namespace zef::key_cases {

// A key of the world as both platforms describe it.
struct Key {
  const char* code;            // KeyboardEvent.code ("": text with no key); SDL's scan code is its usage
  char32_t label = 0;          // what the layout shows on it: SDL's key code, and KeyboardEvent.key for a key that types nothing
  const char* text = nullptr;  // what it typed: SDL's text event after the key's, and KeyboardEvent.key
  bool shift = false, ctrl = false, alt = false, numLock = false;
};

// One platform's keyboard, through its adapter into a keyboard core.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Whether the host is a browser's page (KeyboardCore::Options::inBrowser).
  virtual bool InBrowser() const = 0;
  // `repeat`: the platform's own repeat of a key held.
  virtual void Down(const Key& key, bool repeat = false) = 0;
  virtual void Up(const Key& key) = 0;
  // The window or the page lost the focus.
  virtual void LoseFocus() = 0;
  // What came of the keys since the last call, once the adapter has passed on what it still held.
  virtual std::vector<KeyAction> Take() = 0;
};

using Kind = KeyAction::Kind;

// A PC key's press or release of the key a script names `name`.
inline void ExpectKey(const KeyAction& action, InputEvent::Kind kind, const std::string& name) {
  const std::optional<InputEvent> stroke = KeyStrokeByName(name);
  ASSERT_TRUE(stroke) << name;
  EXPECT_EQ(action.kind, Kind::Key) << name;
  EXPECT_EQ(action.event.kind, kind) << name;
  EXPECT_EQ(action.event.key, stroke->key) << name;
  if (kind == InputEvent::Kind::KeyPress) {
    EXPECT_EQ(action.event.bytes, stroke->bytes) << name;
  }
}

// A key pressed and let go.
struct PressCase {
  const char* what;
  Key key;
  const char* name;   // the press, as a script names it; nullptr: nothing reaches the PC
  std::string bytes;  // what it queues
  const char* note = "";      // for a recording, what was really pressed
  bool modifierOnly = false;  // Shift, Ctrl, Alt or a lock key alone
  Kind host = Kind::Key;      // one of the host's own keys: its action in the window
  bool inBrowserToo = false;  // and in the page
};

inline void CheckPress(Keyboard& keyboard, const PressCase& c) {
  keyboard.Down(c.key);
  std::vector<KeyAction> all = keyboard.Take();
  keyboard.Up(c.key);
  for (KeyAction& action : keyboard.Take()) all.push_back(std::move(action));
  if (c.host != Kind::Key) {
    // Never the PC's, with its release; nothing at all where the host has not that key.
    const bool hosts = !keyboard.InBrowser() || c.inBrowserToo;
    ASSERT_EQ(all.size(), hosts ? 1U : 0U);
    if (hosts) {
      EXPECT_EQ(all[0].kind, c.host);
    }
    return;
  }
  if (c.name == nullptr) {
    EXPECT_TRUE(all.empty()) << "a key no PC had";
    return;
  }
  ASSERT_EQ(all.size(), 2U) << "a press and its release";
  ExpectKey(all[0], InputEvent::Kind::KeyPress, c.name);
  EXPECT_EQ(all[0].event.bytes, c.bytes);
  EXPECT_EQ(all[0].note, c.note);
  EXPECT_EQ(all[0].modifierOnly, c.modifierOnly);
  ExpectKey(all[1], InputEvent::Kind::KeyRelease, c.name);
}

using std::string_literals::operator""s;

inline const PressCase kPressCases[] = {
    // Characters come from the text the key typed, so the layout decides them, as code page 437.
    {"a", {.code = "KeyA", .label = 'a', .text = "a"}, "a", "a"},
    {"shift_a", {.code = "KeyA", .label = 'a', .text = "A", .shift = true}, "A", "A"},
    {"hash", {.code = "Digit3", .label = '3', .text = "#", .shift = true}, "#", "#"},
    {"digit", {.code = "Digit2", .label = '2', .text = "2"}, "2", "2"},
    // The key where a US keyboard has "y" types "z" on a German one.
    {"the_layouts_z", {.code = "KeyY", .label = 'z', .text = "z"}, "z", "z"},
    {"e_acute", {.code = "Quote", .text = "\xC3\xA9"}, "\xC3\xA9", "\x82"},
    {"euro_sign_code_page_437_cannot_show",
     {.code = "KeyE", .label = 'e', .text = "\xE2\x82\xAC"},
     "Shift",
     "",
     "U+20AC"},
    // A dead key: the accent waits for the next key, and the key was still pressed.
    {"dead_key", {.code = "Backquote"}, "Shift", "", "key 53, no character"},
    {"text_with_no_key", {.code = "", .text = "x"}, "x", "x"},
    // Keys by their place, through the PC key table.
    {"enter", {.code = "Enter"}, "Enter", "\r"},
    {"esc", {.code = "Escape"}, "Esc", "\x1b"},
    {"backspace", {.code = "Backspace"}, "Backspace", "\b"},
    {"tab", {.code = "Tab"}, "Tab", "\t"},
    {"space", {.code = "Space", .label = ' ', .text = " "}, "Space", " "},
    {"up", {.code = "ArrowUp"}, "Up", "\0H"s},
    {"left", {.code = "ArrowLeft"}, "Left", "\0K"s},
    {"ctrl_left", {.code = "ArrowLeft", .ctrl = true}, "Ctrl+Left", "\0s"s},
    {"ctrl_end", {.code = "End", .ctrl = true}, "Ctrl+End", "\0u"s},
    {"del", {.code = "Delete"}, "Del", "\0S"s},
    {"ins", {.code = "Insert"}, "Ins", "\0R"s},
    {"f1", {.code = "F1"}, "F1", "\0;"s},
    {"f10", {.code = "F10"}, "F10", "\0D"s},
    {"keypad_up", {.code = "Numpad8"}, "Kp8", "\0H"s},
    {"keypad_enter", {.code = "NumpadEnter", .numLock = true}, "KpEnter", "\r"},
    {"keypad_digit", {.code = "Numpad8", .text = "8", .numLock = true}, "8", "8"},
    // A combination the BIOS puts nothing in the buffer for is a press of nothing.
    {"ctrl_keypad_5", {.code = "Numpad5", .ctrl = true}, "Shift", "", "Ctrl+Kp5"},
    // Ctrl and Alt with a character key: its letter or digit, as the layout labels it.
    {"ctrl_c", {.code = "KeyC", .label = 'c', .ctrl = true}, "Ctrl+c", "\x03"},
    {"ctrl_shift_c", {.code = "KeyC", .label = 'c', .shift = true, .ctrl = true}, "Ctrl+c", "\x03"},
    {"ctrl_the_layouts_z", {.code = "KeyY", .label = 'z', .ctrl = true}, "Ctrl+z", "\x1a"},
    {"alt_x", {.code = "KeyX", .label = 'x', .text = "x", .alt = true}, "Alt+x", "\0-"s},
    {"alt_1", {.code = "Digit1", .label = '1', .text = "1", .alt = true}, "Alt+1", "\0x"s},
    {"ctrl_1", {.code = "Digit1", .label = '1', .ctrl = true}, "Shift", "", "Ctrl+1"},
    {"ctrl_minus", {.code = "Minus", .label = '-', .ctrl = true}, "Shift", "", "Ctrl+key 45"},
    // Shift, Ctrl, Alt and the lock keys alone put nothing into the buffer but are presses.
    {"shift", {.code = "ShiftLeft", .shift = true}, "Shift", "", "", true},
    {"ctrl", {.code = "ControlRight", .ctrl = true}, "Ctrl", "", "", true},
    {"alt", {.code = "AltLeft", .alt = true}, "Alt", "", "", true},
    {"right_alt", {.code = "AltRight", .alt = true}, "Alt", "", "", true},
    {"caps_lock", {.code = "CapsLock"}, "Shift", "", "CapsLock", true},
    {"num_lock", {.code = "NumLock"}, "Shift", "", "NumLock", true},
    // The keypad's + goes by the character it types.
    {"keypad_plus", {.code = "NumpadAdd", .label = '+', .text = "+"}, "+", "+"},
    // Keys no PC had.
    {"meta", {.code = "MetaLeft"}, nullptr, ""},
    {"f13", {.code = "F13"}, nullptr, ""},
    {"volume_up", {.code = "AudioVolumeUp"}, nullptr, ""},
    {"unidentified", {.code = "Unidentified"}, nullptr, ""},
    // The host's own keys never reach the PC.
    {"f11", {.code = "F11"}, nullptr, "", "", false, Kind::ToggleFullscreen},
    {"alt_enter", {.code = "Enter", .alt = true}, nullptr, "", "", false, Kind::ToggleFullscreen, true},
    {"alt_keypad_enter", {.code = "NumpadEnter", .alt = true}, nullptr, "", "", false, Kind::ToggleFullscreen, true},
    {"f12", {.code = "F12"}, nullptr, "", "", false, Kind::Screenshot},
    {"ctrl_f11", {.code = "F11", .ctrl = true}, nullptr, "", "", false, Kind::Slower},
    {"ctrl_f12", {.code = "F12", .ctrl = true}, nullptr, "", "", false, Kind::Faster},
    {"pause", {.code = "Pause"}, nullptr, "", "", false, Kind::Pause},
};

// A few steps of keys, and what they must give.
struct Scenario {
  const char* what;
  void (*run)(Keyboard& keyboard);
};

inline const Key kA = {.code = "KeyA", .label = 'a', .text = "a"};
inline const Key kLeft = {.code = "ArrowLeft"};
inline const Key kSpace = {.code = "Space", .label = ' ', .text = " "};

inline const Scenario kScenarios[] = {
    {"ThePlatformsRepeatsAreDropped",
     [](Keyboard& k) {
       k.Down(kA);
       k.Down(kA, true);
       k.Down(kA, true);
       k.Up(kA);
       const std::vector<KeyAction> out = k.Take();
       ASSERT_EQ(out.size(), 2U) << "the PC keyboard repeats by itself";
       ExpectKey(out[0], InputEvent::Kind::KeyPress, "a");
       ExpectKey(out[1], InputEvent::Kind::KeyRelease, "a");
     }},
    {"ASecondDownOfAKeyHeldIsNoPressAndItComesUpOnce",
     [](Keyboard& k) {
       k.Down(kLeft);
       k.Down(kLeft);
       k.Up(kLeft);
       k.Up(kLeft);
       const std::vector<KeyAction> out = k.Take();
       ASSERT_EQ(out.size(), 2U);
       ExpectKey(out[0], InputEvent::Kind::KeyPress, "Left");
       ExpectKey(out[1], InputEvent::Kind::KeyRelease, "Left");
     }},
    {"AKeyLetGoThatNeverWentDownIsNoOnes",
     [](Keyboard& k) {
       // As the key that started the program, let go once it runs.
       k.Up(kA);
       EXPECT_TRUE(k.Take().empty());
     }},
    {"LosingTheFocusLetsEveryKeyUp",
     [](Keyboard& k) {
       k.Down(kLeft);
       k.Down(kSpace);
       ASSERT_EQ(k.Take().size(), 2U);
       k.LoseFocus();
       const std::vector<KeyAction> out = k.Take();
       ASSERT_EQ(out.size(), 2U);
       for (const KeyAction& a : out) EXPECT_EQ(a.event.kind, InputEvent::Kind::KeyRelease);
       k.Up(kLeft);
       k.Up(kSpace);
       EXPECT_TRUE(k.Take().empty()) << "let go already";
       k.Down(kLeft);
       ASSERT_EQ(k.Take().size(), 1U) << "pressed anew";
     }},
    {"AHostKeyComesUpUnseenAndAKeyLaterIsThePcs",
     [](Keyboard& k) {
       k.Down({.code = "F12"});
       k.Down({.code = "F12"}, true);
       k.Up({.code = "F12"});
       EXPECT_EQ(k.Take().size(), k.InBrowser() ? 0U : 1U);
       k.Down(kSpace);
       const std::vector<KeyAction> out = k.Take();
       ASSERT_EQ(out.size(), 1U);
       ExpectKey(out[0], InputEvent::Kind::KeyPress, "Space");
     }},
};

// Test names.
inline std::string NameOf(const ::testing::TestParamInfo<PressCase>& info) { return info.param.what; }
inline std::string NameOf(const ::testing::TestParamInfo<Scenario>& info) { return info.param.what; }

}  // namespace zef::key_cases

// The whole table through one adapter's `Keyboard`, each case a test of its own: the suites
// Keys/<Adapter>Keys (the presses) and Steps/<Adapter>KeySteps (the scenarios).
#define ZEF_KEY_TABLE_TESTS(Adapter, Keyboard)                                                          \
  class Adapter##Keys : public ::testing::TestWithParam<::zef::key_cases::PressCase> {};                \
  TEST_P(Adapter##Keys, PressThePcKeysOfTheTable) {                                                     \
    Keyboard keyboard;                                                                                  \
    ::zef::key_cases::CheckPress(keyboard, GetParam());                                                 \
  }                                                                                                     \
  INSTANTIATE_TEST_SUITE_P(Keys, Adapter##Keys, ::testing::ValuesIn(::zef::key_cases::kPressCases),     \
                           [](const auto& info) { return ::zef::key_cases::NameOf(info); });            \
  class Adapter##KeySteps : public ::testing::TestWithParam<::zef::key_cases::Scenario> {};             \
  TEST_P(Adapter##KeySteps, GiveThePcKeysOfTheTable) {                                                  \
    Keyboard keyboard;                                                                                  \
    GetParam().run(keyboard);                                                                           \
  }                                                                                                     \
  INSTANTIATE_TEST_SUITE_P(Steps, Adapter##KeySteps, ::testing::ValuesIn(::zef::key_cases::kScenarios), \
                           [](const auto& info) { return ::zef::key_cases::NameOf(info); })
