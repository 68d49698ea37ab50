/*
 * Turns SDL's key and text events into key events for the keyboard core. A press is held back in
 * m_waiting; its text completes it, while another key event or Flush sends it on without text. The
 * caller has to flush after each batch of events, or the last press stays undelivered.
 */
#include "host/sdl/sdl_keys.h"

#include <cctype>

#include "console/cp437.h"
#include "host/live/pc_press.h"

namespace zef {

namespace {

// The character a key code names; SDL's key codes of the keys that type none are their scan codes
// with a mark.
char32_t LabelOf(SDL_Keycode keycode) {
  // 'a' gives 97; F1, whose code carries the mark, gives 0, and so does an unknown key's code of
  // 0.
  return keycode > 0 && (keycode & SDLK_SCANCODE_MASK) == 0 ? static_cast<char32_t>(keycode) : 0;
}

}  // namespace

bool SdlKeys::Handle(const SDL_Event& event, KeyboardCore& keys, std::vector<KeyAction>& out) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // The earlier press goes out before m_waiting is overwritten, or it would be lost.
      Flush(keys, out);
      const SDL_Keysym& key = event.key.keysym;
      m_waiting = KeyEvent{.repeat = event.key.repeat != 0,
                           .place = key.scancode,
                           .label = LabelOf(key.sym),
                           .shift = (key.mod & KMOD_SHIFT) != 0,
                           .ctrl = (key.mod & KMOD_CTRL) != 0,
                           .alt = (key.mod & KMOD_ALT) != 0,
                           .numLock = (key.mod & KMOD_NUM) != 0};
      m_altGr = (key.mod & KMOD_RALT) != 0 && (key.mod & (KMOD_LALT | KMOD_CTRL)) == 0;
      return true;
    }
    case SDL_KEYUP:
      // The core hears of a press before its release, even when the press typed nothing.
      Flush(keys, out);
      keys.Take({.down = false, .place = event.key.keysym.scancode}, out);
      return true;
    case SDL_TEXTINPUT: Text(event.text.text, keys, out); return true;
    default: return false;
  }
}

void SdlKeys::Text(const char* utf8, KeyboardCore& keys, std::vector<KeyAction>& out) {
  if (!m_waiting) {
    keys.Take({.text = utf8}, out);  // text with no key of its own
    return;
  }
  KeyEvent key = std::move(*m_waiting);
  // Emptied here, so a second text event for the same press goes out as text alone.
  m_waiting.reset();
  key.text = utf8;
  if (m_altGr) {
    const std::u32string typed = Utf8ToUnicode(key.text);
    const char letter = ComboLetter(key.label, key.place);
    // Right Alt with Q typing "@" loses its Alt; typing "q" or "Q" keeps it. The test against 128
    // comes first because std::tolower is undefined for values beyond unsigned char.
    const bool ownLetter = !typed.empty() && letter != 0 && typed[0] < 128 &&
                           std::tolower(static_cast<int>(typed[0])) == static_cast<unsigned char>(letter);
    if (!typed.empty() && !ownLetter) key.alt = false;  // AltGr typed it
  }
  keys.Take(key, out);
}

void SdlKeys::Flush(KeyboardCore& keys, std::vector<KeyAction>& out) {
  if (!m_waiting) return;
  const KeyEvent key = std::move(*m_waiting);
  m_waiting.reset();
  keys.Take(key, out);
}

}  // namespace zef
