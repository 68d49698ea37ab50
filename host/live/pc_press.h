#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/pc_keys.h"
#include "host/live/key_event.h"

namespace zef {

// The PC's presses of the world's keys, each key by its place as a USB HID usage, from the PC key table
// (console/pc_keys.h): the key and what it queues. A key or a combination the BIOS puts nothing in the
// buffer for is still a press, of nothing, as Shift alone is one; its note says what was pressed.

// The named key at `usage`, the right-hand Shift, Ctrl and Alt being the left-hand ones; nothing for a
// key that goes by the character it types, or one the PC did not have.
const NamedKey* NamedKeyAt(int usage);
// The numeric pad's keys that type their digit with NumLock on (HID's "Keypad 1 and End" to "Keypad .
// and Delete").
bool NumberPadKey(int usage);
// Keys no PC keyboard had: the desktop's, F13 and up, the sound's.
bool ForeignKey(int usage);

// The press of `stroke`, a press of the PC key table.
KeyAction StrokePress(InputEvent stroke);
// A named key: Shift, Ctrl or Alt alone, or the key with the one modifier that names a combination.
KeyAction PlacePress(const NamedKey& key, const KeyEvent& event);
// Caps Lock, Num Lock, Scroll Lock and Print Screen, which queue nothing and no script names: a press of
// nothing, noted; nothing for any other key.
std::optional<KeyAction> LockPress(int usage);
// A character key with Ctrl or Alt: the letter or digit it stands for.
KeyAction ComboPress(const KeyEvent& event);
// The press that types `c`.
KeyAction CharacterPress(char32_t c);
// A character key that typed nothing (a dead key, waiting for the next).
KeyAction NoCharacterPress(int usage);
// A release of PC key `key`.
KeyAction ReleaseOf(std::uint16_t key);

// The letter or digit that names the key at `usage` with Ctrl or Alt ("Ctrl+c", "Alt+1"); 0 for none.
char LetterOrDigitAt(int usage);
// The letter or digit of the key at `usage` for Ctrl and Alt: as the layout labels it (`label`, in
// either case), else by its place; 0 for none.
char ComboLetter(char32_t label, int usage);
// "Alt+", "Ctrl+", "Shift+" or nothing: the one modifier that names a combination, in the order in
// which the BIOS looks at them.
std::string ModifierPrefix(bool alt, bool ctrl, bool shift);

}  // namespace zef
