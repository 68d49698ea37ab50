/*
 * Ties USB HID usages to the web's key codes and to short key names. Named, keypad and silent keys
 * stand in kPlaces, the remaining codes in kOtherCodes, while letters and digits are computed from
 * their usage ranges. UsageOfCode goes through all three; the finders scan kPlaces and return a
 * pointer into it, or null. A result of 0 means that no key or character was found.
 */
#include "host/live/key_places.h"

#include <array>

namespace zef {

namespace {

using Group = KeyPlace::Group;

// Keep the array size equal to the number of rows: a size too large would add zeroed rows, and a
// lookup of usage 0 would then find one instead of null. Left and right Shift, Ctrl and Alt share
// a short name, so only the code or the usage tells them apart.
constexpr std::array<KeyPlace, 47> kPlaces = {{
    {0x28, "Enter", "Enter", Group::Named},
    {0x29, "Escape", "Esc", Group::Named},
    {0x2A, "Backspace", "Backspace", Group::Named},
    {0x2B, "Tab", "Tab", Group::Named},
    {0x2C, "Space", "Space", Group::Named},
    {0x52, "ArrowUp", "Up", Group::Named},
    {0x51, "ArrowDown", "Down", Group::Named},
    {0x50, "ArrowLeft", "Left", Group::Named},
    {0x4F, "ArrowRight", "Right", Group::Named},
    {0x4A, "Home", "Home", Group::Named},
    {0x4D, "End", "End", Group::Named},
    {0x4B, "PageUp", "PgUp", Group::Named},
    {0x4E, "PageDown", "PgDn", Group::Named},
    {0x49, "Insert", "Ins", Group::Named},
    {0x4C, "Delete", "Del", Group::Named},
    {0x3A, "F1", "F1", Group::Named},
    {0x3B, "F2", "F2", Group::Named},
    {0x3C, "F3", "F3", Group::Named},
    {0x3D, "F4", "F4", Group::Named},
    {0x3E, "F5", "F5", Group::Named},
    {0x3F, "F6", "F6", Group::Named},
    {0x40, "F7", "F7", Group::Named},
    {0x41, "F8", "F8", Group::Named},
    {0x42, "F9", "F9", Group::Named},
    {0x43, "F10", "F10", Group::Named},
    {0x58, "NumpadEnter", "KpEnter", Group::Named},
    {0x59, "Numpad1", "Kp1", Group::Keypad},
    {0x5A, "Numpad2", "Kp2", Group::Keypad},
    {0x5B, "Numpad3", "Kp3", Group::Keypad},
    {0x5C, "Numpad4", "Kp4", Group::Keypad},
    {0x5D, "Numpad5", "Kp5", Group::Keypad},
    {0x5E, "Numpad6", "Kp6", Group::Keypad},
    {0x5F, "Numpad7", "Kp7", Group::Keypad},
    {0x60, "Numpad8", "Kp8", Group::Keypad},
    {0x61, "Numpad9", "Kp9", Group::Keypad},
    {0x62, "Numpad0", "Kp0", Group::Keypad},
    {0x63, "NumpadDecimal", "KpPeriod", Group::Keypad},
    {0xE1, "ShiftLeft", "Shift", Group::Silent},
    {0xE5, "ShiftRight", "Shift", Group::Silent},
    {0xE0, "ControlLeft", "Ctrl", Group::Silent},
    {0xE4, "ControlRight", "Ctrl", Group::Silent},
    {0xE2, "AltLeft", "Alt", Group::Silent},
    {0xE6, "AltRight", "Alt", Group::Silent},
    {0x39, "CapsLock", "CapsLock", Group::Silent},
    {0x53, "NumLock", "NumLock", Group::Silent},
    {0x47, "ScrollLock", "ScrollLock", Group::Silent},
    {0x46, "PrintScreen", "PrintScreen", Group::Silent},
}};

// The rest of a keyboard by the web's names, as USB HID usages: the keys that type a character, and
// those no PC had (the desktop's, F13 and up, the sound's), which the keyboard core knows by their usage.
struct OtherCode {
  int usage;
  std::string_view code;
};
// Searched from code to usage only, so two codes may share a usage, as MetaLeft and OSLeft do with
// 0xE3.
constexpr std::array<OtherCode, 50> kOtherCodes = {{
    {0x2D, "Minus"}, {0x2E, "Equal"}, {0x2F, "BracketLeft"}, {0x30, "BracketRight"}, {0x31, "Backslash"},
    {0x32, "IntlHash"}, {0x33, "Semicolon"}, {0x34, "Quote"}, {0x35, "Backquote"}, {0x36, "Comma"},
    {0x37, "Period"}, {0x38, "Slash"}, {0x44, "F11"}, {0x45, "F12"}, {0x48, "Pause"},
    {0x54, "NumpadDivide"}, {0x55, "NumpadMultiply"}, {0x56, "NumpadSubtract"}, {0x57, "NumpadAdd"},
    {0x64, "IntlBackslash"}, {0x65, "ContextMenu"}, {0x66, "Power"}, {0x67, "NumpadEqual"},
    {0x68, "F13"}, {0x69, "F14"}, {0x6A, "F15"}, {0x6B, "F16"}, {0x6C, "F17"}, {0x6D, "F18"},
    {0x6E, "F19"}, {0x6F, "F20"}, {0x70, "F21"}, {0x71, "F22"}, {0x72, "F23"}, {0x73, "F24"},
    {0x7F, "AudioVolumeMute"}, {0x80, "AudioVolumeUp"}, {0x81, "AudioVolumeDown"}, {0x85, "NumpadComma"},
    {0x87, "IntlRo"}, {0x88, "KanaMode"}, {0x89, "IntlYen"}, {0x8A, "Convert"}, {0x8B, "NonConvert"},
    {0x90, "Lang1"}, {0x91, "Lang2"}, {0xE3, "MetaLeft"}, {0xE7, "MetaRight"}, {0xE3, "OSLeft"},
    {0xE7, "OSRight"},
}};

}  // namespace

std::span<const KeyPlace> KeyPlaces() { return kPlaces; }

// The sources do not overlap, so their order does not affect the answer. "Enter" is found in
// kPlaces, "KeyC" is computed as 0x06, and "F11" comes from the last table as 0x44.
int UsageOfCode(std::string_view code) {
  if (const KeyPlace* place = FindKeyPlaceByCode(code)) return place->usage;
  if (const int usage = UsageOfLetterOrDigit(code); usage != 0) return usage;
  for (const OtherCode& other : kOtherCodes) {
    if (other.code == code) return other.usage;
  }
  return 0;
}

// Letters and digits are not in the table, so a usage such as 0x04 gives null; LetterOrDigitAt
// covers those.
const KeyPlace* FindKeyPlaceByUsage(int usage) {
  for (const KeyPlace& place : kPlaces) {
    if (place.usage == usage) return &place;
  }
  return nullptr;
}

int UsageOfLetterOrDigit(std::string_view code) {
  // The size is tested before code[3] is read, and it also keeps out longer codes that begin with
  // "Key".
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return 0x04 + (code[3] - 'A');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    // HID places 0 after 9: Digit1 is 0x1E, Digit9 is 0x26 and Digit0 is 0x27, so 0 needs its own
    // case.
    return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
  }
  return 0;
}

// The reverse of UsageOfLetterOrDigit, in lower case: 0x06 gives 'c', and a usage outside these
// ranges gives 0.
char LetterOrDigitAt(int usage) {
  if (usage >= 0x04 && usage <= 0x1D) return static_cast<char>('a' + (usage - 0x04));
  if (usage >= 0x1E && usage <= 0x26) return static_cast<char>('1' + (usage - 0x1E));
  if (usage == 0x27) return '0';
  return 0;
}

// The label of the player's layout wins over the key's place: usage 0x14 labelled 'a' gives 'a',
// not 'q'. A label that is no Latin letter or digit, such as a Cyrillic one, falls back to the
// place, so the combination still works there.
char ComboLetter(char32_t label, int usage) {
  if (label >= 'A' && label <= 'Z') return static_cast<char>(label - 'A' + 'a');
  if ((label >= 'a' && label <= 'z') || (label >= '0' && label <= '9')) return static_cast<char>(label);
  return LetterOrDigitAt(usage);
}

// Gives one prefix at most, with Alt before Ctrl before Shift: Ctrl and Alt held together give
// "Alt+".
std::string ModifierPrefix(bool alt, bool ctrl, bool shift) {
  if (alt) return "Alt+";
  if (ctrl) return "Ctrl+";
  if (shift) return "Shift+";
  return {};
}

// Compares the web's code exactly, not the short name: "ArrowUp" is found, "Up" is not.
const KeyPlace* FindKeyPlaceByCode(std::string_view code) {
  for (const KeyPlace& place : kPlaces) {
    if (place.code == code) return &place;
  }
  return nullptr;
}

}  // namespace zef
