// The web's names of the keys' places: each lands on the HID usage that SDL's scan codes are, and the
// keys the game names by place on the PC key table's own.
#include <gtest/gtest.h>

#include "host/live/pc_press.h"
#include "host/web/web_codes.h"

namespace zef {
namespace {

// Checks the lookups between the web's key codes, HID usages and the game's own key names.
// UsageOfCode takes a code to its usage, or to 0 when it knows none, and NamedKeyAt or
// LetterOrDigitAt takes that usage on to a name or a character. The first tests pin pairs written
// out by hand; the last goes the other way, from the key table through CodeOfUsage and back.
TEST(WebCodes, TheKeysTheGameUsesAreTheNamedKeysOfTheirPlace) {
  struct Place {
    const char* code;
    int usage;
    const char* name;  // the PC key table's
  };
  for (const Place& p : {Place{"Enter", 0x28, "Enter"},
                         Place{"Escape", 0x29, "Esc"},
                         Place{"Space", 0x2C, "Space"},
                         Place{"Backspace", 0x2A, "Backspace"},
                         Place{"Tab", 0x2B, "Tab"},
                         Place{"ArrowUp", 0x52, "Up"},
                         Place{"ArrowDown", 0x51, "Down"},
                         Place{"ArrowLeft", 0x50, "Left"},
                         Place{"ArrowRight", 0x4F, "Right"},
                         Place{"F1", 0x3A, "F1"},
                         Place{"F10", 0x43, "F10"},
                         Place{"F12", 0x45, "F12"},
                         Place{"NumpadEnter", 0x58, "KpEnter"},
                         Place{"Numpad8", 0x60, "Kp8"},
                         Place{"Numpad0", 0x62, "Kp0"},
                         Place{"NumpadDecimal", 0x63, "KpPeriod"},
                         Place{"ShiftLeft", 0xE1, "Shift"},
                         Place{"ShiftRight", 0xE5, "Shift"},
                         Place{"AltRight", 0xE6, "Alt"},
                         Place{"ControlRight", 0xE4, "Ctrl"}}) {
    EXPECT_EQ(UsageOfCode(p.code), p.usage) << p.code;
    const NamedKey* named = NamedKeyAt(p.usage);
    // The name is read through this pointer next, so a null has to end the test here.
    ASSERT_NE(named, nullptr) << p.code;
    EXPECT_EQ(named->name, p.name);
  }
}

TEST(WebCodes, CharacterKeysAndTheLockKeysAreNoNamedKeys) {
  for (const char* code : {"KeyA", "Digit1", "Minus", "NumpadAdd", "CapsLock", "NumLock", "Pause", "MetaLeft", "F13"}) {
    // The usage must be known first: a code that gave 0 would make the null below say nothing
    // about the key.
    const int usage = UsageOfCode(code);
    EXPECT_NE(usage, 0) << code;
    EXPECT_EQ(NamedKeyAt(usage), nullptr) << code;
  }
}

TEST(WebCodes, LettersAndDigitsGoByTheirPlaceForCtrlAndAlt) {
  struct Case {
    const char* code;
    int usage;
    char character;
  };
  // The digits' places run from 1 to 9 and then 0: Digit9 is 0x1E + 8 = 0x26, and Digit0 follows
  // at 0x27.
  for (const Case& c : {Case{"KeyA", 0x04, 'a'}, Case{"KeyZ", 0x1D, 'z'}, Case{"Digit1", 0x1E, '1'},
                        Case{"Digit9", 0x26, '9'}, Case{"Digit0", 0x27, '0'}}) {
    EXPECT_EQ(UsageOfCode(c.code), c.usage) << c.code;
    EXPECT_EQ(LetterOrDigitAt(c.usage), c.character) << c.code;
  }
  // A code must match in full: a small letter, a letter too many or a missing digit gives 0, as
  // the empty code does.
  for (const char* code : {"Keya", "KeyAA", "Digit", "", "Unidentified"}) EXPECT_EQ(UsageOfCode(code), 0) << code;
}

TEST(WebCodes, EachNamedKeysPlaceHasTheWebsNameThatLandsOnIt) {
  for (const NamedKey& key : NamedKeys()) {
    // 0 stands for no place, so such an entry has no code to look for.
    if (key.usage == 0) continue;
    const std::string_view code = CodeOfUsage(key.usage);
    EXPECT_FALSE(code.empty()) << key.name;
    EXPECT_EQ(UsageOfCode(code), key.usage) << key.name;
  }
}

}  // namespace
}  // namespace zef
