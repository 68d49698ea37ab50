#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zef {

// A key of the PC keyboard that goes by its place, whatever the layout, with its USB HID usage (which
// SDL's scan codes are) and the web's name for that place (KeyboardEvent.code).
struct KeyPlace {
  enum class Group {
    Named,   // Enter, the arrows, the function keys: a script's name for the key
    Keypad,  // the numeric pad with NumLock off; with NumLock on it types its digit
    Silent,  // Shift, Ctrl, Alt and the lock keys: a press that puts nothing into the buffer
  };
  int usage;
  std::string_view code;
  std::string_view name;  // as scripts write it
  Group group;
};

std::span<const KeyPlace> KeyPlaces();
const KeyPlace* FindKeyPlaceByUsage(int usage);
const KeyPlace* FindKeyPlaceByCode(std::string_view code);

// The HID usage of the key the web names `code` (KeyboardEvent.code), the keys by place, the letters and
// digits and the rest of a keyboard alike; 0 for a name of no key of a keyboard ("Unidentified").
int UsageOfCode(std::string_view code);
// The HID usage of a letter or digit key by the web's name for it ("KeyA", "Digit1"); 0 for any other.
int UsageOfLetterOrDigit(std::string_view code);
// The letter or digit that names the key at `usage` with Ctrl or Alt ("Ctrl+c", "Alt+1"); 0 for none.
char LetterOrDigitAt(int usage);
// The letter or digit of the key at `usage` for Ctrl and Alt: as the layout labels it (`label`, in
// either case), else by its place; 0 for none.
char ComboLetter(char32_t label, int usage);
// "Alt+", "Ctrl+", "Shift+" or nothing: the one modifier that names a combination, in the order in
// which the BIOS looks at them.
std::string ModifierPrefix(bool alt, bool ctrl, bool shift);

}  // namespace zef
