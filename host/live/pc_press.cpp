/*
 * Builds the KeyAction for a key event, choosing among named keys, lock keys, Ctrl or Alt
 * combinations and plain characters. Each path asks the PC key table for a stroke and, where there
 * is none, falls back to PressOfNothing with a note. The letter lookup prefers the layout's label
 * over the key's place.
 */
#include "host/live/pc_press.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "console/cp437.h"

namespace zef {

namespace {

// The right-hand Ctrl, Shift and Alt (HID's E4 to E6) come four places after the left-hand ones.
constexpr int kRightCtrl = 0xE4, kRightAlt = 0xE6, kRightHand = 4;

struct LockKey {
  int usage;
  std::string_view name;
};
constexpr std::array<LockKey, 4> kLockKeys = {
    {{0x39, "CapsLock"}, {0x53, "NumLock"}, {0x47, "ScrollLock"}, {0x46, "PrintScreen"}}};

// The one modifier that names a combination, in the order in which the BIOS looks at them.
Modifier ModifierOf(const KeyEvent& event) {
  // One modifier wins when several are held: Ctrl with Shift counts as Ctrl. ModifierPrefix tests
  // in the same order, and the two must agree or a note would name another combination than the
  // one looked up.
  if (event.alt) return Modifier::Alt;
  if (event.ctrl) return Modifier::Ctrl;
  if (event.shift) return Modifier::Shift;
  return Modifier::None;
}

// A press that puts nothing into the buffer, as Shift alone makes one; `note` says what was pressed.
KeyAction PressOfNothing(std::string note) {
  // Borrows the stroke of Shift alone; only the note tells such a press from a real Shift.
  KeyAction press = StrokePress(*NamedKeyStroke(*FindNamedKey("Shift"), Modifier::None));
  press.note = std::move(note);
  return press;
}

}  // namespace

const NamedKey* NamedKeyAt(int usage) {
  // Right Alt, 0xE6, becomes 0xE2, the left one; usages outside the three are looked up unchanged.
  return FindNamedKeyAt(usage >= kRightCtrl && usage <= kRightAlt ? usage - kRightHand : usage);
}

bool NumberPadKey(int usage) { return usage >= 0x59 && usage <= 0x63; }

bool ForeignKey(int usage) {
  return usage == 0xE3 || usage == 0xE7 || usage == 0x65 || (usage >= 0x68 && usage <= 0x73) ||
         (usage >= 0x7F && usage <= 0x81) || usage > 0xE7;
}

KeyAction StrokePress(InputEvent stroke) { return {.event = std::move(stroke)}; }

KeyAction PlacePress(const NamedKey& key, const KeyEvent& event) {
  // Handled first, so that a modifier key is looked up without any modifier, whatever flags the
  // event carries.
  if (ModifierKey(key)) {
    KeyAction press = StrokePress(*NamedKeyStroke(key, Modifier::None));
    press.modifierOnly = true;
    return press;
  }
  if (std::optional<InputEvent> stroke = NamedKeyStroke(key, ModifierOf(event))) return StrokePress(std::move(*stroke));
  return PressOfNothing(ModifierPrefix(event.alt, event.ctrl, event.shift).append(key.name));
}

std::optional<KeyAction> LockPress(int usage) {
  for (const LockKey& lock : kLockKeys) {
    if (lock.usage != usage) continue;
    KeyAction press = PressOfNothing(std::string(lock.name));
    press.modifierOnly = true;
    return press;
  }
  return std::nullopt;
}

KeyAction ComboPress(const KeyEvent& event) {
  // Anything without Alt is taken as Ctrl, so the caller must pass an event with one of the two
  // held.
  const std::string modifier = event.alt ? "Alt+" : "Ctrl+";
  const char c = ComboLetter(event.label, event.place);
  // No letter or digit by label or place: with Ctrl at place 47 the note reads "Ctrl+key 47".
  if (c == 0) return PressOfNothing(std::string(modifier).append("key ").append(std::to_string(event.place)));
  if (std::optional<InputEvent> stroke = LetterStroke(c, event.alt ? Modifier::Alt : Modifier::Ctrl)) {
    return StrokePress(std::move(*stroke));
  }
  return PressOfNothing(std::string(modifier) + c);
}

KeyAction CharacterPress(char32_t c) {
  // Two lookups can fail, the code page's byte and the stroke for that byte; both end in the note
  // below.
  if (const std::optional<std::uint8_t> byte = UnicodeToCp437(c)) {
    if (std::optional<InputEvent> stroke = CharacterStroke(*byte)) return StrokePress(std::move(*stroke));
  }
  // A character code page 437 cannot show: the key was still pressed.
  char note[32];
  // At least four hex digits: the euro sign gives "U+20AC". Even eight digits fit the buffer.
  std::snprintf(note, sizeof note, "U+%04X", static_cast<unsigned>(c));
  return PressOfNothing(note);
}

KeyAction NoCharacterPress(int usage) {
  return PressOfNothing(std::string("key ").append(std::to_string(usage)).append(", no character"));
}

KeyAction ReleaseOf(std::uint16_t key) { return {.event = {.kind = InputEvent::Kind::KeyRelease, .key = key}}; }

char LetterOrDigitAt(int usage) {
  if (usage >= 0x04 && usage <= 0x1D) return static_cast<char>('a' + (usage - 0x04));
  if (usage >= 0x1E && usage <= 0x26) return static_cast<char>('1' + (usage - 0x1E));
  // HID places 0 after 9, so it falls outside the run that starts at '1'.
  if (usage == 0x27) return '0';
  return 0;
}

char ComboLetter(char32_t label, int usage) {
  // Lower case whatever Shift did to the label. A key at place 0x14 labelled 'A' gives 'a', though
  // its place alone would give 'q'; a Cyrillic label falls through to the place.
  if (label >= 'A' && label <= 'Z') return static_cast<char>(label - 'A' + 'a');
  if ((label >= 'a' && label <= 'z') || (label >= '0' && label <= '9')) return static_cast<char>(label);
  return LetterOrDigitAt(usage);
}

std::string ModifierPrefix(bool alt, bool ctrl, bool shift) {
  if (alt) return "Alt+";
  if (ctrl) return "Ctrl+";
  if (shift) return "Shift+";
  return {};
}

}  // namespace zef
