// The world's keys by their place, as USB HID usages, on the PC key table: the named keys, the
// right-hand modifiers, the number pad, the letters and digits that name a combination.
#include <gtest/gtest.h>

#include "host/live/pc_press.h"

namespace zef {
namespace {

TEST(PcPress, TheRightHandModifiersAreTheLeftHandOnes) {
  for (const auto& [left, right] : {std::pair{0xE0, 0xE4}, std::pair{0xE1, 0xE5}, std::pair{0xE2, 0xE6}}) {
    ASSERT_NE(NamedKeyAt(left), nullptr);
    EXPECT_EQ(NamedKeyAt(right), NamedKeyAt(left));
    EXPECT_TRUE(ModifierKey(*NamedKeyAt(left)));
  }
  EXPECT_EQ(NamedKeyAt(0xE3), nullptr) << "the desktop's key";
  EXPECT_EQ(NamedKeyAt(0xE7), nullptr) << "the desktop's key";
}

TEST(PcPress, OnlyTheNumberPadsDigitKeysTypeWithNumLock) {
  for (int usage = 0x59; usage <= 0x63; ++usage) {
    EXPECT_TRUE(NumberPadKey(usage)) << usage;
    EXPECT_NE(NamedKeyAt(usage), nullptr) << usage;
  }
  for (int usage : {0x58, 0x57, 0x64, 0x28}) EXPECT_FALSE(NumberPadKey(usage)) << usage;
}

TEST(PcPress, TheLockKeysPressNothingNoted) {
  for (const auto& [usage, note] : {std::pair{0x39, "CapsLock"}, std::pair{0x53, "NumLock"},
                                    std::pair{0x47, "ScrollLock"}, std::pair{0x46, "PrintScreen"}}) {
    const std::optional<KeyAction> press = LockPress(usage);
    ASSERT_TRUE(press) << note;
    EXPECT_EQ(press->note, note);
    EXPECT_TRUE(press->event.bytes.empty());
    EXPECT_TRUE(press->modifierOnly);
  }
  EXPECT_FALSE(LockPress(0x28));
}

TEST(PcPress, LettersAndDigitsNameTheKeyForCtrlAndAlt) {
  EXPECT_EQ(LetterOrDigitAt(0x04), 'a');
  EXPECT_EQ(LetterOrDigitAt(0x1D), 'z');
  EXPECT_EQ(LetterOrDigitAt(0x1E), '1');
  EXPECT_EQ(LetterOrDigitAt(0x27), '0');
  EXPECT_EQ(LetterOrDigitAt(0x28), 0);
  EXPECT_EQ(LetterOrDigitAt(0x03), 0);
  // As the layout labels the key, in either case, else by its place.
  EXPECT_EQ(ComboLetter('Z', 0x1C), 'z');
  EXPECT_EQ(ComboLetter(0, 0x1C), 'y');
}

TEST(PcPress, TheModifierThatNamesACombinationIsAltThenCtrlThenShift) {
  EXPECT_EQ(ModifierPrefix(true, true, true), "Alt+");
  EXPECT_EQ(ModifierPrefix(false, true, true), "Ctrl+");
  EXPECT_EQ(ModifierPrefix(false, false, true), "Shift+");
  EXPECT_EQ(ModifierPrefix(false, false, false), "");
}

}  // namespace
}  // namespace zef
