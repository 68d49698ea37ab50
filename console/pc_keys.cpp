/*
 * Turns key names, characters and modifiers into the presses a PC keyboard would send, each a make
 * code with the bytes it queues. KeyStrokeByName takes the widest input: it tries the name as a
 * single character, then strips one modifier prefix and looks among the named keys, and last falls
 * back to a letter or digit. Those three paths all end in Stroke, and characters find their make
 * code through the keyboard rows. The tables are constant, so calls depend on no order.
 */
#include "console/pc_keys.h"

#include <cctype>

#include "console/cp437.h"

namespace zef {

namespace {

using namespace std::string_view_literals;

// Each key's name, make code, HID usage and bytes. Extended keys queue 0 and a scan code.
#define X(n) std::string_view("\0" n, 2)

// The four byte strings stand in the order of Modifier, whose value indexes them. X gives its
// length as 2 because the leading zero byte would otherwise end the string at once.
constexpr std::array<NamedKey, 43> kNamedKeys = {{
    {"Enter", 0x1C, 0x28, {"\r"sv, "\r"sv, "\n"sv, ""sv}},
    {"Esc", 0x01, 0x29, {"\x1b"sv, "\x1b"sv, "\x1b"sv, X("\x01")}},
    {"Backspace", 0x0E, 0x2A, {"\b"sv, "\b"sv, "\x7f"sv, X("\x0e")}},
    {"Tab", 0x0F, 0x2B, {"\t"sv, X("\x0f"), X("\x94"), X("\xa5")}},
    {"Space", 0x39, 0x2C, {" "sv, " "sv, " "sv, " "sv}},
    {"Up", 0xE048, 0x52, {X("H"), X("H"), X("\x8d"), X("\x98")}},
    {"Down", 0xE050, 0x51, {X("P"), X("P"), X("\x91"), X("\xa0")}},
    {"Left", 0xE04B, 0x50, {X("K"), X("K"), X("s"), X("\x9b")}},
    {"Right", 0xE04D, 0x4F, {X("M"), X("M"), X("t"), X("\x9d")}},
    {"Home", 0xE047, 0x4A, {X("G"), X("G"), X("w"), X("\x97")}},
    {"End", 0xE04F, 0x4D, {X("O"), X("O"), X("u"), X("\x9f")}},
    {"PgUp", 0xE049, 0x4B, {X("I"), X("I"), X("\x84"), X("\x99")}},
    {"PgDn", 0xE051, 0x4E, {X("Q"), X("Q"), X("v"), X("\xa1")}},
    {"Ins", 0xE052, 0x49, {X("R"), X("R"), X("\x92"), X("\xa2")}},
    {"Del", 0xE053, 0x4C, {X("S"), X("S"), X("\x93"), X("\xa3")}},
    {"F1", 0x3B, 0x3A, {X(";"), X("T"), X("^"), X("h")}},
    {"F2", 0x3C, 0x3B, {X("<"), X("U"), X("_"), X("i")}},
    {"F3", 0x3D, 0x3C, {X("="), X("V"), X("`"), X("j")}},
    {"F4", 0x3E, 0x3D, {X(">"), X("W"), X("a"), X("k")}},
    {"F5", 0x3F, 0x3E, {X("?"), X("X"), X("b"), X("l")}},
    {"F6", 0x40, 0x3F, {X("@"), X("Y"), X("c"), X("m")}},
    {"F7", 0x41, 0x40, {X("A"), X("Z"), X("d"), X("n")}},
    {"F8", 0x42, 0x41, {X("B"), X("["), X("e"), X("o")}},
    {"F9", 0x43, 0x42, {X("C"), X("\\"), X("f"), X("p")}},
    {"F10", 0x44, 0x43, {X("D"), X("]"), X("g"), X("q")}},
    {"F11", 0x57, 0x44, {X("\x85"), X("\x87"), X("\x89"), X("\x8b")}},
    {"F12", 0x58, 0x45, {X("\x86"), X("\x88"), X("\x8a"), X("\x8c")}},
    {"Shift", 0x2A, 0xE1, {""sv, ""sv, ""sv, ""sv}},
    {"Ctrl", 0x1D, 0xE0, {""sv, ""sv, ""sv, ""sv}},
    {"Alt", 0x38, 0xE2, {""sv, ""sv, ""sv, ""sv}},
    // The numeric pad with NumLock off: the arrows and the editing keys; Shift gives the digits.
    {"Kp7", 0x47, 0x5F, {X("G"), "7"sv, X("w"), ""sv}},
    {"Kp8", 0x48, 0x60, {X("H"), "8"sv, X("\x8d"), ""sv}},
    {"Kp9", 0x49, 0x61, {X("I"), "9"sv, X("\x84"), ""sv}},
    {"Kp4", 0x4B, 0x5C, {X("K"), "4"sv, X("s"), ""sv}},
    {"Kp5", 0x4C, 0x5D, {""sv, "5"sv, ""sv, ""sv}},
    {"Kp6", 0x4D, 0x5E, {X("M"), "6"sv, X("t"), ""sv}},
    {"Kp1", 0x4F, 0x59, {X("O"), "1"sv, X("u"), ""sv}},
    {"Kp2", 0x50, 0x5A, {X("P"), "2"sv, X("\x91"), ""sv}},
    {"Kp3", 0x51, 0x5B, {X("Q"), "3"sv, X("v"), ""sv}},
    {"Kp0", 0x52, 0x62, {X("R"), "0"sv, X("\x92"), ""sv}},
    {"KpPeriod", 0x53, 0x63, {X("S"), "."sv, X("\x93"), ""sv}},
    {"KpEnter", 0xE01C, 0x58, {"\r"sv, "\r"sv, "\n"sv, ""sv}},
    {"KpPlus", 0x4E, 0, {"+"sv, "+"sv, ""sv, ""sv}},
}};

#undef X

// Make codes of the US layout, for the unshifted and the shifted character of each key.
constexpr std::string_view kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
// Each character stands at the index of its unshifted partner in kRows, so both give the same make
// code: "!" and "1" are both at 0.
constexpr std::string_view kShiftedRows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "ZXCVBNM<>?"};
// The make code of each row's first key; the codes run on by one along a row, so "e", at index 2
// of the second row, is 0x10 + 2 = 0x12.
constexpr std::uint16_t kRowStarts[] = {0x02, 0x10, 0x1E, 0x2C};

InputEvent Stroke(std::uint16_t key, std::string bytes) {
  return {.kind = InputEvent::Kind::KeyPress, .key = key, .bytes = std::move(bytes)};
}

}  // namespace

const NamedKey* FindNamedKey(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

const NamedKey* FindNamedKeyAt(int usage) {
  // 0 marks a key without a usage, so without this check the search would return KpPlus.
  if (usage == 0) return nullptr;
  for (const NamedKey& k : kNamedKeys) {
    if (k.usage == usage) return &k;
  }
  return nullptr;
}

std::span<const NamedKey> NamedKeys() { return kNamedKeys; }

bool ModifierKey(const NamedKey& key) { return key.code == 0x2A || key.code == 0x1D || key.code == 0x38; }

std::uint16_t ScanCodeOfCharacter(std::uint8_t character) {
  if (character == ' ') return 0x39;
  // This key's code, 0x2B, lies outside the runs that the rows cover, so it is answered apart, as
  // the space is.
  if (character == '\\' || character == '|') return 0x2B;
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::string_view keys : {kRows[row], kShiftedRows[row]}) {
      const auto at = keys.find(static_cast<char>(character));
      if (at != std::string_view::npos) return static_cast<std::uint16_t>(kRowStarts[row] + at);
    }
  }
  // Characters outside the US layout end here, such as the accented letters; CharacterStroke still
  // types them, with key 0.
  return 0;
}

std::optional<InputEvent> NamedKeyStroke(const NamedKey& key, Modifier modifier) {
  const std::string_view bytes = key.bytes[static_cast<std::size_t>(modifier)];
  // Without a modifier an empty entry still makes a press: Kp5 alone goes down and queues nothing.
  // So do Shift, Ctrl and Alt, with or without a modifier.
  if (modifier != Modifier::None && bytes.empty() && !ModifierKey(key)) {
    return std::nullopt;  // a combination the BIOS ignores
  }
  return Stroke(key.code, std::string(bytes));
}

std::optional<InputEvent> CharacterStroke(std::uint8_t character) {
  if (character < 0x20 || character == 0x7F) return std::nullopt;
  return Stroke(ScanCodeOfCharacter(character), std::string(1, static_cast<char>(character)));
}

std::optional<InputEvent> LetterStroke(char c, Modifier modifier) {
  const auto u = static_cast<unsigned char>(c);
  const std::uint16_t code = ScanCodeOfCharacter(u);
  // Also keeps control bytes and characters of no US key from the case arithmetic below.
  if (code == 0) return std::nullopt;
  if (std::isalpha(u)) {
    switch (modifier) {
      case Modifier::Shift: return Stroke(code, std::string(1, static_cast<char>(std::toupper(u))));
      // Either case gives the same control byte: "C" becomes "c", and 99 - 97 + 1 = 3.
      case Modifier::Ctrl: return Stroke(code, std::string(1, static_cast<char>(std::tolower(u) - 'a' + 1)));
      // The second byte is the key's own make code: Alt+x queues 0 and 0x2D.
      case Modifier::Alt: return Stroke(code, std::string{'\0', static_cast<char>(code)});
      case Modifier::None: break;
    }
  }
  if (std::isdigit(u) && modifier == Modifier::Alt) {
    // Alt with the digits of the top row gives 0 and 120-129 (1 to 9, then 0).
    const int index = c == '0' ? 9 : c - '1';
    return Stroke(code, std::string{'\0', static_cast<char>(120 + index)});
  }
  // Punctuation with any modifier ends here, as does a digit with Shift or Ctrl.
  return std::nullopt;
}

std::optional<InputEvent> KeyStrokeByName(std::string_view name) {
  // A single character, in UTF-8.
  if (const std::string byte = Utf8ToCp437(name); byte.size() == 1 && Cp437ToUtf8(byte) == name) {
    // A control byte gives no stroke and falls through to the names below.
    if (std::optional<InputEvent> stroke = CharacterStroke(static_cast<std::uint8_t>(byte[0]))) return stroke;
  }
  Modifier modifier = Modifier::None;
  std::string_view base = name;
  for (auto [prefix, m] : {std::pair{"Shift+"sv, Modifier::Shift}, std::pair{"Ctrl+"sv, Modifier::Ctrl},
                           std::pair{"Alt+"sv, Modifier::Alt}}) {
    // Each prefix is tested against the whole name, so only one is ever stripped: "Ctrl+Shift+a"
    // leaves "Shift+a", which matches nothing. A bare "Ctrl+" stays whole and is no key either.
    if (name.starts_with(prefix) && name.size() > prefix.size()) {
      modifier = m;
      base = name.substr(prefix.size());
    }
  }
  if (const NamedKey* k = FindNamedKey(base)) return NamedKeyStroke(*k, modifier);
  if (base.size() != 1 || modifier == Modifier::None) return std::nullopt;
  return LetterStroke(base[0], modifier);
}

}  // namespace zef
