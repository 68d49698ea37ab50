/*
 * Turns SDL key and text events into KeyAction values appended to the caller's list. KeyDown
 * settles keys known by position at once and parks character keys in m_pending; Text then supplies
 * the character, or Flush sends the parked fallback. A pressed key is recorded in m_held if the PC
 * got it and in m_swallowed if not, which decides what KeyUp sends. Flush has to follow each batch
 * of events, or a key without text waits for the next key event.
 */
#include "host/sdl/key_translator.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "host/live/key_places.h"

namespace zef {

namespace {

// The kind of key at `scancode`, whose name scripts use; nothing for a key that types a character.
// SDL's scan codes are USB HID usages.
const KeyPlace* PlaceOf(SDL_Scancode scancode) { return FindKeyPlaceByUsage(static_cast<int>(scancode)); }

std::string Prefix(std::uint16_t mod) {
  return ModifierPrefix((mod & KMOD_ALT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0);
}

// The letter or digit of a key for Ctrl and Alt: as the layout labels it, else by its place.
char ComboCharacter(SDL_Scancode scancode, SDL_Keycode keycode) {
  // SDL gives letter keycodes in lower case, with or without Shift. A key labelled otherwise, with
  // a Cyrillic letter for example, goes by its position; the caller takes 0 as no letter or digit.
  if (keycode >= 'a' && keycode <= 'z') return static_cast<char>(keycode);
  if (keycode >= '0' && keycode <= '9') return static_cast<char>(keycode);
  return LetterOrDigitAt(static_cast<int>(scancode));
}

// Keys no PC keyboard had: the desktop's, F13 and up, the multimedia ones.
bool Foreign(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_UNKNOWN || scancode == SDL_SCANCODE_LGUI || scancode == SDL_SCANCODE_RGUI ||
         scancode == SDL_SCANCODE_APPLICATION || scancode == SDL_SCANCODE_MODE ||
         (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) ||
         (scancode >= SDL_SCANCODE_MUTE && scancode <= SDL_SCANCODE_VOLUMEDOWN) || scancode > SDL_SCANCODE_MODE;
}

// Decodes UTF-8, skipping malformed bytes.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte gives 0 and is skipped alone, as is a lead byte whose sequence would run past the end.
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
      ++i;
      continue;
    }
    // 0xC3 0xA9 keeps 3 from the lead byte, then 3 << 6 | 0x29 makes 0xE9, which is é.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

KeyAction KeyTranslator::MakePress(const std::string& name, const std::string& note, bool modifierOnly) const {
  KeyAction press;
  press.kind = KeyAction::Kind::Press;
  press.modifierOnly = modifierOnly;
  if (const std::optional<KeyStroke> stroke = KeyStrokeByName(name)) {
    press.note = note;
    press.key = stroke->key;
    press.bytes = stroke->bytes;
    return press;
  }
  // A key, or a combination, that the BIOS puts nothing in the buffer for: a press with no bytes, as
  // Shift alone makes one.
  const std::optional<KeyStroke> shift = KeyStrokeByName("Shift");
  press.note = note.empty() ? name : note;
  press.key = shift ? shift->key : 0;
  return press;
}

// Reports Resume once and tells the caller to drop its press. A modifier alone gets false, so it
// still reaches the PC during a pause.
bool KeyTranslator::EndsPause(bool modifierOnly, std::vector<KeyAction>& out) {
  if (!m_paused || modifierOnly) return false;
  m_paused = false;
  out.push_back({KeyAction::Kind::Resume, {}, 0, {}, false});
  return true;
}

void KeyTranslator::Press(SDL_Scancode scancode, KeyAction press, std::vector<KeyAction>& out) {
  if (EndsPause(press.modifierOnly, out)) {
    // The PC never saw this key go down, so its repeats and its release must be kept back too.
    if (scancode != SDL_SCANCODE_UNKNOWN) m_swallowed.insert(scancode);
    return;
  }
  const std::uint16_t key = press.key;
  const bool modifierOnly = press.modifierOnly;
  out.push_back(std::move(press));
  if (scancode != SDL_SCANCODE_UNKNOWN) {
    // The release has to name the code that was pressed, even if Shift or the layout changes
    // before the key comes up.
    m_held[scancode] = key;
  } else {
    out.push_back({KeyAction::Kind::Release, {}, key, {}, modifierOnly});
  }
}

void KeyTranslator::PressCharacter(SDL_Scancode scancode, char32_t c, std::vector<KeyAction>& out) {
  const std::optional<std::uint8_t> byte = UnicodeToCp437(c);
  // Codes below 0x20, and 0x7F, are not typed as characters. An é becomes 0x82 and is pressed
  // under its own name; € has no code in the page and ends up as the note U+20AC.
  if (byte && *byte >= 0x20 && *byte != 0x7F) {
    Press(scancode,
          MakePress(*byte == ' ' ? std::string("Space") : Cp437ToUtf8(std::string(1, static_cast<char>(*byte))), {},
                    false),
          out);
    return;
  }
  // A character code page 437 cannot show: the key was still pressed.
  char note[32];
  std::snprintf(note, sizeof note, "U+%04X", static_cast<unsigned>(c));
  Press(scancode, MakePress("Shift", note, false), out);
}

void KeyTranslator::Host(SDL_Scancode scancode, KeyAction::Kind kind, std::vector<KeyAction>& out) {
  // Repeats find the scan code here, so holding F11 toggles the screen once.
  m_swallowed.insert(scancode);
  m_pending = {Pending::Kind::SwallowText, scancode, {}, 0};
  out.push_back({kind, {}, 0, {}, false});
}

void KeyTranslator::KeyDown(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod, bool repeat,
                            std::vector<KeyAction>& out) {
  // A key still waiting for its text is pressed first, which keeps presses in the order of the
  // keys.
  Flush(out);
  // The text of a repeat must go as well: left alone, Text would type it as a character with no
  // key of its own.
  if (repeat || m_held.contains(scancode) || m_swallowed.contains(scancode)) {
    m_pending = {Pending::Kind::SwallowText, scancode, {}, 0};
    return;
  }
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;

  if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && alt) {
    return Host(scancode, KeyAction::Kind::ToggleFullscreen, out);
  }
  if (scancode == SDL_SCANCODE_F11) return Host(scancode, ctrl ? KeyAction::Kind::Slower : KeyAction::Kind::ToggleFullscreen, out);
  if (scancode == SDL_SCANCODE_F12) return Host(scancode, ctrl ? KeyAction::Kind::Faster : KeyAction::Kind::Screenshot, out);
  if (scancode == SDL_SCANCODE_PAUSE) {
    // Pause resumes here because host keys do not go through EndsPause. The other host keys leave
    // a pause in force.
    if (m_paused) {
      m_paused = false;
      return Host(scancode, KeyAction::Kind::Resume, out);
    }
    m_paused = true;
    return Host(scancode, KeyAction::Kind::Pause, out);
  }
  if (Foreign(scancode)) return;

  // The default for the keys below that are pressed at once: text arriving for them must not type
  // a second character. The two AwaitText cases replace it.
  m_pending = {Pending::Kind::SwallowText, scancode, {}, 0};
  const KeyPlace* place = PlaceOf(scancode);
  if (place != nullptr && place->group == KeyPlace::Group::Silent) {
    const std::string name(place->name);
    const bool modifier = name == "Shift" || name == "Ctrl" || name == "Alt";
    // A silent key other than Shift, Ctrl and Alt goes out as Shift, with its real name in the
    // note. modifierOnly keeps it from ending a pause.
    return Press(scancode, MakePress(modifier ? name : "Shift", modifier ? std::string() : name, true), out);
  }
  // A place that is neither Silent nor Named goes by its name only with Num Lock off; with it on,
  // the key carries on below like a character key.
  if (place != nullptr && (place->group == KeyPlace::Group::Named || (mod & KMOD_NUM) == 0)) {
    return Press(scancode, MakePress(Prefix(mod) + std::string(place->name), {}, false), out);
  }

  if (ctrl || alt) {
    const char c = ComboCharacter(scancode, keycode);
    const std::string name = c != 0 ? std::string(alt ? "Alt+" : "Ctrl+") + c : std::string();
    // The right Alt key is AltGr on many layouts: if its text is some other character, that is what
    // the player typed.
    if (alt && !ctrl && (mod & KMOD_LALT) == 0) {
      // The letter is kept so that Text can tell the cases apart: right Alt+Q that brings q is the
      // combination, while one that brings @ is a typed @.
      m_pending = {Pending::Kind::AwaitText, scancode, MakePress(name.empty() ? "Alt" : name, {}, false), c};
      return;
    }
    char note[32];
    std::snprintf(note, sizeof note, "%s+key %d", alt ? "Alt" : "Ctrl", static_cast<int>(scancode));
    return Press(scancode, MakePress(name.empty() ? std::string("Shift") : name, name.empty() ? note : "", false), out);
  }

  // A character key: its character comes with the text event that follows.
  char note[32];
  std::snprintf(note, sizeof note, "key %d, no character", static_cast<int>(scancode));
  m_pending = {Pending::Kind::AwaitText, scancode, MakePress("Shift", note, false), 0};
}

void KeyTranslator::Text(std::string_view utf8, std::vector<KeyAction>& out) {
  const std::vector<char32_t> characters = CodePoints(utf8);
  const Pending pending = m_pending;
  m_pending = {};
  std::size_t first = 0;
  if (pending.kind == Pending::Kind::SwallowText) return;
  if (pending.kind == Pending::Kind::AwaitText && !characters.empty()) {
    const char32_t c = characters[0];
    if (pending.comboCharacter != 0 && c < 128 &&
        std::tolower(static_cast<int>(c)) == static_cast<unsigned char>(pending.comboCharacter)) {
      Press(pending.scancode, pending.fallback, out);
      return;
    }
    PressCharacter(pending.scancode, c, out);
    // Only the first character is held with the waiting key; the rest are pressed and released at
    // once.
    first = 1;
  }
  // Text with no key of its own (an input method, a compose sequence) is typed key by key.
  for (std::size_t i = first; i < characters.size(); ++i) PressCharacter(SDL_SCANCODE_UNKNOWN, characters[i], out);
}

void KeyTranslator::Flush(std::vector<KeyAction>& out) {
  const Pending pending = m_pending;
  m_pending = {};
  if (pending.kind == Pending::Kind::AwaitText) {
    Press(pending.scancode, pending.fallback, out);
  }
}

void KeyTranslator::KeyUp(SDL_Scancode scancode, std::vector<KeyAction>& out) {
  // A key released before its text came is pressed here first. Otherwise the release would find
  // nothing in m_held, and a later press would stay down.
  Flush(out);
  if (const auto held = m_held.find(scancode); held != m_held.end()) {
    out.push_back({KeyAction::Kind::Release, {}, held->second, {}, false});
    m_held.erase(held);
    return;
  }
  m_swallowed.erase(scancode);
}

void KeyTranslator::ReleaseAll(std::vector<KeyAction>& out) {
  // A key still waiting for text never reached the PC, so it is forgotten, not pressed.
  m_pending = {};
  for (const auto& [scancode, key] : m_held) {
    out.push_back({KeyAction::Kind::Release, {}, key, {}, false});
  }
  m_held.clear();
  m_swallowed.clear();
}

void KeyTranslator::Relay(const KeyAction& action, std::vector<KeyAction>& out) {
  if (action.kind == KeyAction::Kind::Release) {
    // erase returns 1 if this key's press ended a pause; the PC saw no press, so it gets no
    // release.
    if (m_relaysSwallowed.erase(action.key) == 0) out.push_back(action);
    return;
  }
  if (EndsPause(action.modifierOnly, out)) {
    m_relaysSwallowed.insert(action.key);
    return;
  }
  out.push_back(action);
}

}  // namespace zef
