/*
 * Translates between the web's key names and USB HID usage numbers. UsageOfCode works out letters
 * and digits by arithmetic and looks up other names in kCodes; CodeOfUsage searches the same table
 * by number. Both scan from the front and take the first match, so the order of entries matters
 * where a usage is listed twice. The views handed out point at string literals and stay valid for
 * the whole program.
 */
#include "host/web/web_codes.h"

#include <array>

namespace zef {

namespace {

struct Code {
  int usage;
  std::string_view code;
};

// Every key but the letters and the digits, which the web names by a rule of its own ("KeyA", "Digit1");
// the Meta keys by their older names too (OSLeft, OSRight).
constexpr std::array<Code, 97> kCodes = {{
    {0x28, "Enter"}, {0x29, "Escape"}, {0x2A, "Backspace"}, {0x2B, "Tab"}, {0x2C, "Space"}, {0x2D, "Minus"},
    {0x2E, "Equal"}, {0x2F, "BracketLeft"}, {0x30, "BracketRight"}, {0x31, "Backslash"}, {0x32, "IntlHash"},
    {0x33, "Semicolon"}, {0x34, "Quote"}, {0x35, "Backquote"}, {0x36, "Comma"}, {0x37, "Period"}, {0x38, "Slash"},
    {0x39, "CapsLock"}, {0x3A, "F1"}, {0x3B, "F2"}, {0x3C, "F3"}, {0x3D, "F4"}, {0x3E, "F5"}, {0x3F, "F6"},
    {0x40, "F7"}, {0x41, "F8"}, {0x42, "F9"}, {0x43, "F10"}, {0x44, "F11"}, {0x45, "F12"}, {0x46, "PrintScreen"},
    {0x47, "ScrollLock"}, {0x48, "Pause"}, {0x49, "Insert"}, {0x4A, "Home"}, {0x4B, "PageUp"}, {0x4C, "Delete"},
    {0x4D, "End"}, {0x4E, "PageDown"}, {0x4F, "ArrowRight"}, {0x50, "ArrowLeft"}, {0x51, "ArrowDown"},
    {0x52, "ArrowUp"}, {0x53, "NumLock"}, {0x54, "NumpadDivide"}, {0x55, "NumpadMultiply"},
    {0x56, "NumpadSubtract"}, {0x57, "NumpadAdd"}, {0x58, "NumpadEnter"}, {0x59, "Numpad1"}, {0x5A, "Numpad2"},
    {0x5B, "Numpad3"}, {0x5C, "Numpad4"}, {0x5D, "Numpad5"}, {0x5E, "Numpad6"}, {0x5F, "Numpad7"},
    {0x60, "Numpad8"}, {0x61, "Numpad9"}, {0x62, "Numpad0"}, {0x63, "NumpadDecimal"}, {0x64, "IntlBackslash"},
    {0x65, "ContextMenu"}, {0x66, "Power"}, {0x67, "NumpadEqual"}, {0x68, "F13"}, {0x69, "F14"}, {0x6A, "F15"},
    {0x6B, "F16"}, {0x6C, "F17"}, {0x6D, "F18"}, {0x6E, "F19"}, {0x6F, "F20"}, {0x70, "F21"}, {0x71, "F22"},
    {0x72, "F23"}, {0x73, "F24"}, {0x7F, "AudioVolumeMute"}, {0x80, "AudioVolumeUp"}, {0x81, "AudioVolumeDown"},
    {0x85, "NumpadComma"}, {0x87, "IntlRo"}, {0x88, "KanaMode"}, {0x89, "IntlYen"}, {0x8A, "Convert"},
    {0x8B, "NonConvert"}, {0x90, "Lang1"}, {0x91, "Lang2"}, {0xE0, "ControlLeft"}, {0xE1, "ShiftLeft"},
    {0xE2, "AltLeft"}, {0xE3, "MetaLeft"}, {0xE4, "ControlRight"}, {0xE5, "ShiftRight"}, {0xE6, "AltRight"},
    {0xE7, "MetaRight"}, {0xE3, "OSLeft"}, {0xE7, "OSRight"},
}};

}  // namespace

int UsageOfCode(std::string_view code) {
  // HID numbers the letters in alphabetical order from 0x04, so KeyA gives 0x04 and KeyZ 0x1D. The
  // size is tested first, which keeps the index within the name.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return 0x04 + (code[3] - 'A');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    // HID puts 0 after 9, not before 1: Digit1 is 0x1E, Digit9 is 0x26 and Digit0 is 0x27.
    return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
  }
  for (const Code& c : kCodes) {
    if (c.code == code) return c.usage;
  }
  // HID assigns no key to usage 0, so it cannot be mistaken for a real one.
  return 0;
}

std::string_view CodeOfUsage(int usage) {
  for (const Code& c : kCodes) {
    // 0xE3 and 0xE7 each stand twice in the table. The Meta names come first and are the ones
    // returned; moving the OS names ahead of them would change the answer.
    if (c.usage == usage) return c.code;
  }
  return {};
}

}  // namespace zef
