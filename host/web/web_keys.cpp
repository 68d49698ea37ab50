/*
 * Translates the page's key messages into events for the keyboard core, which appends the
 * resulting actions to the caller's list, and picks from the key places the codes the page must
 * keep.
 */
#include "host/web/web_keys.h"

#include "console/cp437.h"
#include "host/live/key_places.h"

namespace zef {

void TakePageKey(const page::KeyMessage& m, KeyboardCore& keys, std::vector<KeyAction>& out) {
  using Kind = page::KeyMessage::Kind;
  if (m.kind == Kind::FocusLost) return keys.FocusLost(out);
  // A name in words ("Enter", "Meta", "Dead", "F13") types nothing.
  const bool word = m.key.size() > 1 && static_cast<unsigned char>(m.key[0]) < 0x80;
  // Decoded to count characters, not bytes: "é" is two bytes, but its first, 0xC3, is not below
  // 0x80, so it is text and, as one character, also the label. Longer or empty text gets label 0.
  const std::u32string characters = Utf8ToUnicode(m.key);
  keys.Take({.down = m.kind == Kind::Down,
             .repeat = m.repeat,
             .place = UsageOfCode(m.code),
             .text = word ? std::string() : m.key,
             .label = !word && characters.size() == 1 ? characters[0] : 0,
             .shift = m.shift,
             .ctrl = m.ctrl,
             .alt = m.alt,
             .numLock = m.numLock},
            out);
}

std::vector<std::string_view> GameCodes() {
  std::vector<std::string_view> codes;
  for (const KeyPlace& place : KeyPlaces()) {
    if (place.group == KeyPlace::Group::Named) codes.push_back(place.code);
  }
  return codes;
}

}  // namespace zef
