#include "host/live/key_places.h"

#include <array>

namespace zef {

namespace {

using Group = KeyPlace::Group;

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

}  // namespace

const KeyPlace* FindKeyPlaceByUsage(int usage) {
  for (const KeyPlace& place : kPlaces) {
    if (place.usage == usage) return &place;
  }
  return nullptr;
}

int UsageOfLetterOrDigit(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return 0x04 + (code[3] - 'A');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
  }
  return 0;
}

char LetterOrDigitAt(int usage) {
  if (usage >= 0x04 && usage <= 0x1D) return static_cast<char>('a' + (usage - 0x04));
  if (usage >= 0x1E && usage <= 0x26) return static_cast<char>('1' + (usage - 0x1E));
  if (usage == 0x27) return '0';
  return 0;
}

std::string ModifierPrefix(bool alt, bool ctrl, bool shift) {
  if (alt) return "Alt+";
  if (ctrl) return "Ctrl+";
  if (shift) return "Shift+";
  return {};
}

const KeyPlace* FindKeyPlaceByCode(std::string_view code) {
  for (const KeyPlace& place : kPlaces) {
    if (place.code == code) return &place;
  }
  return nullptr;
}

}  // namespace zef
