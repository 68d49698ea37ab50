/*
 * Turns key events into the PC's presses, by the key's place, by its combination with Ctrl or Alt,
 * or by the character typed. Each of these looks for a stroke and wraps it with StrokePress; when
 * there is none, PressOfNothing still yields a press, with a note in place of bytes.
 */
#include "host/live/pc_press.h"

#include <cstdio>
#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace zef {

namespace {

// The one modifier that names a combination, in the order in which the BIOS looks at them.
Modifier ModifierOf(const KeyEvent& event) {
  // The first match wins: Ctrl with Shift counts as Ctrl alone.
  if (event.alt) return Modifier::Alt;
  if (event.ctrl) return Modifier::Ctrl;
  if (event.shift) return Modifier::Shift;
  return Modifier::None;
}

// A press that puts nothing into the buffer, as Shift alone makes one; `note` says what was pressed.
KeyAction PressOfNothing(std::string note) {
  // The empty bytes queue nothing; the key itself is Shift's, so the table must hold that name.
  KeyAction press = StrokePress({FindNamedKey("Shift")->code, {}});
  press.note = std::move(note);
  return press;
}

}  // namespace

KeyAction StrokePress(const KeyStroke& stroke) {
  return {.event = {.kind = InputEvent::Kind::KeyPress, .key = stroke.key, .bytes = stroke.bytes}};
}

bool ForeignKey(int usage) {
  return usage == 0xE3 || usage == 0xE7 || usage == 0x65 || (usage >= 0x68 && usage <= 0x73) ||
         (usage >= 0x7F && usage <= 0x81) || usage > 0xE7;
}

KeyAction PlacePress(const KeyPlace& place, const KeyEvent& event) {
  // The event's modifiers play no part for this group: the key is looked up bare.
  if (place.group == KeyPlace::Group::Silent) {
    const NamedKey* modifier = FindNamedKey(place.name);
    KeyAction press = modifier != nullptr ? StrokePress(*NamedKeyStroke(*modifier, Modifier::None))
                                          : PressOfNothing(std::string(place.name));
    press.modifierOnly = true;
    return press;
  }
  // Outside the Silent group the place's name must be in the table, for the lookup is dereferenced
  // at once.
  if (const std::optional<KeyStroke> stroke = NamedKeyStroke(*FindNamedKey(place.name), ModifierOf(event))) {
    return StrokePress(*stroke);
  }
  return PressOfNothing(ModifierPrefix(event.alt, event.ctrl, event.shift).append(place.name));
}

KeyAction ComboPress(const KeyEvent& event) {
  // Alt wins over Ctrl, and an event without Alt is taken as Ctrl.
  const std::string modifier = event.alt ? "Alt+" : "Ctrl+";
  const char c = ComboLetter(event.label, event.place);
  // No letter to name, so the note gives the place: 40 with Ctrl reads "Ctrl+key 40".
  if (c == 0) return PressOfNothing(std::string(modifier).append("key ").append(std::to_string(event.place)));
  if (const std::optional<KeyStroke> stroke = LetterStroke(c, event.alt ? Modifier::Alt : Modifier::Ctrl)) {
    return StrokePress(*stroke);
  }
  return PressOfNothing(std::string(modifier) + c);
}

KeyAction CharacterPress(char32_t c) {
  if (const std::optional<std::uint8_t> byte = UnicodeToCp437(c)) {
    if (const std::optional<KeyStroke> stroke = CharacterStroke(*byte)) return StrokePress(*stroke);
  }
  // A character code page 437 cannot show: the key was still pressed.
  char note[32];
  // Also reached when the byte exists but has no stroke. The euro sign notes as U+20AC.
  std::snprintf(note, sizeof note, "U+%04X", static_cast<unsigned>(c));
  return PressOfNothing(note);
}

KeyAction NoCharacterPress(int usage) {
  return PressOfNothing(std::string("key ").append(std::to_string(usage)).append(", no character"));
}

KeyAction ReleaseOf(std::uint16_t key) { return {.event = {.kind = InputEvent::Kind::KeyRelease, .key = key}}; }

}  // namespace zef
