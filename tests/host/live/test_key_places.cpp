// The one table of keys by place that the window and the web page both read: SDL names a key by its
// HID usage, the web by KeyboardEvent.code, and both must land on the same PC key.
#include <gtest/gtest.h>

#include "host/live/key_places.h"

namespace zef {
namespace {

// One row of expected data. Usage and code are the two lookup keys, while name and group are what
// the entry found by either of them must hold.
struct Place {
  int usage;
  const char* code;
  const char* name;
  KeyPlace::Group group;
};

using Group = KeyPlace::Group;

TEST(KeyPlaces, TheKeysTheGameUsesHaveTheirUsageAndWebName) {
  for (const Place& p : {Place{0x28, "Enter", "Enter", Group::Named}, Place{0x29, "Escape", "Esc", Group::Named},
                         Place{0x2C, "Space", "Space", Group::Named}, Place{0x2A, "Backspace", "Backspace", Group::Named},
                         Place{0x2B, "Tab", "Tab", Group::Named}, Place{0x52, "ArrowUp", "Up", Group::Named},
                         Place{0x51, "ArrowDown", "Down", Group::Named}, Place{0x50, "ArrowLeft", "Left", Group::Named},
                         Place{0x4F, "ArrowRight", "Right", Group::Named}, Place{0x3A, "F1", "F1", Group::Named},
                         Place{0x43, "F10", "F10", Group::Named}, Place{0x58, "NumpadEnter", "KpEnter", Group::Named},
                         Place{0x60, "Numpad8", "Kp8", Group::Keypad}, Place{0x62, "Numpad0", "Kp0", Group::Keypad},
                         Place{0x63, "NumpadDecimal", "KpPeriod", Group::Keypad},
                         Place{0xE1, "ShiftLeft", "Shift", Group::Silent}, Place{0xE6, "AltRight", "Alt", Group::Silent},
                         Place{0x53, "NumLock", "NumLock", Group::Silent}}) {
    // The pointers themselves are compared, so both lookups must reach one and the same entry and
    // not two equal ones. The null check is an ASSERT because the entry is dereferenced below.
    const KeyPlace* byUsage = FindKeyPlaceByUsage(p.usage);
    ASSERT_NE(byUsage, nullptr) << p.code;
    EXPECT_EQ(byUsage, FindKeyPlaceByCode(p.code)) << p.code;
    EXPECT_EQ(byUsage->name, p.name);
    EXPECT_EQ(byUsage->group, p.group) << p.code;
  }
}

TEST(KeyPlaces, CharacterKeysAndForeignKeysAreNotInTheTable) {
  for (const char* code : {"KeyA", "Digit1", "Minus", "MetaLeft", "F13", "AudioVolumeUp", ""}) {
    EXPECT_EQ(FindKeyPlaceByCode(code), nullptr) << code;
  }
  // 0x04 and 0x1E are the places of A and 1. Zero is what UsageOfLetterOrDigit gives for an
  // unknown code, so passing that result on must find nothing.
  for (int usage : {0x04, 0x1E, 0xE3, 0x68, 0}) EXPECT_EQ(FindKeyPlaceByUsage(usage), nullptr) << usage;
}

TEST(KeyPlaces, LettersAndDigitsGoByTheirPlaceForCtrlAndAlt) {
  struct Case {
    const char* code;
    int usage;
    char character;
  };
  // Letters run on from 0x04, so Z is 0x04 + 25 = 0x1D. Digits run from 1 to 9 and then 0, which
  // puts 0 after 9 at 0x27 and not before 1.
  for (const Case& c : {Case{"KeyA", 0x04, 'a'}, Case{"KeyZ", 0x1D, 'z'}, Case{"Digit1", 0x1E, '1'},
                        Case{"Digit9", 0x26, '9'}, Case{"Digit0", 0x27, '0'}}) {
    EXPECT_EQ(UsageOfLetterOrDigit(c.code), c.usage) << c.code;
    EXPECT_EQ(LetterOrDigitAt(c.usage), c.character) << c.code;
  }
  // Near misses: the match is on case and on the whole length, so a code that merely begins with
  // "Key" or "Digit" gives 0.
  for (const char* code : {"Keya", "KeyAA", "Digit", "Numpad1", "Minus", "Enter"}) {
    EXPECT_EQ(UsageOfLetterOrDigit(code), 0) << code;
  }
  // Just outside both ends of the range: 0x28 follows the digit 0 at 0x27, and 0x03 comes before A
  // at 0x04.
  EXPECT_EQ(LetterOrDigitAt(0x28), 0);
  EXPECT_EQ(LetterOrDigitAt(0x03), 0);
}

TEST(KeyPlaces, TheModifierThatNamesACombinationIsAltThenCtrlThenShift) {
  // Only one modifier is named however many are down, so the order of the checks decides the
  // result.
  EXPECT_EQ(ModifierPrefix(true, true, true), "Alt+");
  EXPECT_EQ(ModifierPrefix(false, true, true), "Ctrl+");
  EXPECT_EQ(ModifierPrefix(false, false, true), "Shift+");
  EXPECT_EQ(ModifierPrefix(false, false, false), "");
}

}  // namespace
}  // namespace zef
