#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/host.h"

namespace zef {

// The PC keyboard as the BIOS reads it: each key's make scan code (0xE0nn for the keys of the
// extended block) and what a press puts into the type-ahead buffer, alone and with Shift, Ctrl or Alt.

enum class Modifier { None, Shift, Ctrl, Alt };

// A key that is not a plain character: Enter, the arrows, the function keys, the keypad (NumLock off).
struct NamedKey {
  std::string_view name;  // as scripts write it: "Enter", "Up", "F1", "Kp8"
  std::uint16_t code;
  // Its place on today's keyboards, as a USB HID usage (which SDL's scan codes are; the web names it
  // otherwise): the left one of Shift, Ctrl and Alt; 0 for KpPlus, which goes by the character it types.
  int usage;
  std::array<std::string_view, 4> bytes;  // with no modifier, Shift, Ctrl, Alt; empty queues nothing
};

const NamedKey* FindNamedKey(std::string_view name);
// The named key at HID usage `usage`; nothing for any other place.
const NamedKey* FindNamedKeyAt(int usage);
std::span<const NamedKey> NamedKeys();
// Shift, Ctrl or Alt: a key that queues nothing, alone or with another.
bool ModifierKey(const NamedKey& key);

// The make code of the key that types `character` on a US keyboard; 0 when there is none.
std::uint16_t ScanCodeOfCharacter(std::uint8_t character);

// Each stroke below is a KeyPress: the key and what it puts into the type-ahead buffer, at machine time 0.

// The press of `key` with `modifier` held; nothing for a combination the BIOS ignores (Ctrl+Kp5).
std::optional<InputEvent> NamedKeyStroke(const NamedKey& key, Modifier modifier);
// The press that types `character` (a printable byte of code page 437); nothing for a control byte.
std::optional<InputEvent> CharacterStroke(std::uint8_t character);
// The press of the letter or digit `c` of a US keyboard with `modifier` held: Shift+a is A, Ctrl+c is
// 3, Alt+x and Alt+1 give 0 and a code; nothing for a combination the BIOS ignores (Ctrl+1).
std::optional<InputEvent> LetterStroke(char c, Modifier modifier);

// "a", "Enter", "F1", "Kp8", "Shift", "Ctrl+C", "Ctrl+Left", "Alt+X", "Alt+1"; a single character may be
// given in UTF-8 and is typed as its code page 437 byte. Nothing for a name that is no PC key.
std::optional<InputEvent> KeyStrokeByName(std::string_view name);

}  // namespace zef
