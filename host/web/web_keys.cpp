#include "host/web/web_keys.h"

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "host/live/key_places.h"

namespace zef {

namespace {

// Alt first, then Ctrl, then Shift: the order in which the BIOS looks at them.
std::string Prefix(const page::KeyMessage& m) {
  if (m.alt) return "Alt+";
  if (m.ctrl) return "Ctrl+";
  if (m.shift) return "Shift+";
  return {};
}

// The letter or digit of a key for Ctrl and Alt, by its place.
char ComboCharacter(const std::string& code) {
  if (code.size() == 4 && code.rfind("Key", 0) == 0) return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.rfind("Digit", 0) == 0) return code[5];
  return 0;
}

// The one character `key` types, as a script names it; empty for a name such as "Meta" or "Dead".
std::string CharacterName(const std::string& key) {
  const std::optional<std::uint8_t> byte = [&]() -> std::optional<std::uint8_t> {
    const auto b = static_cast<unsigned char>(key[0]);
    const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || length != key.size()) return std::nullopt;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(key[k]) & 0x3F);
    return UnicodeToCp437(c);
  }();
  if (!byte || *byte < 0x20 || *byte == 0x7F) return {};
  return *byte == ' ' ? std::string("Space") : Cp437ToUtf8(std::string(1, static_cast<char>(*byte)));
}

}  // namespace

std::optional<InputEvent> WebKeys::Press(const std::string& code, const std::string& name) {
  // A key or combination that puts nothing into the buffer is still a press, as Shift alone is.
  std::optional<KeyStroke> stroke = KeyStrokeByName(name);
  if (!stroke) stroke = KeyStrokeByName("Shift");
  if (!stroke) return std::nullopt;
  m_held[code] = stroke->key;
  return InputEvent{InputEvent::Kind::KeyPress, 0, stroke->key, stroke->bytes, 1.0};
}

std::optional<InputEvent> WebKeys::Translate(const page::KeyMessage& m) {
  if (!m.down) {
    const auto held = m_held.find(m.code);
    if (held == m_held.end()) return std::nullopt;
    const InputEvent release{InputEvent::Kind::KeyRelease, 0, held->second, {}, 1.0};
    m_held.erase(held);
    return release;
  }
  if (m_held.contains(m.code)) return std::nullopt;
  if (const KeyPlace* place = FindKeyPlaceByCode(m.code)) {
    if (place->group == KeyPlace::Group::Silent) {
      const std::string name(place->name);
      return Press(m.code, name == "Shift" || name == "Ctrl" || name == "Alt" ? name : "Shift");
    }
    if (place->group == KeyPlace::Group::Named || !m.numLock) return Press(m.code, Prefix(m) + std::string(place->name));
  }
  if (m.ctrl || m.alt) {
    const char c = ComboCharacter(m.code);
    return Press(m.code, c != 0 ? std::string(m.alt ? "Alt+" : "Ctrl+") + c : std::string("Shift"));
  }
  if (m.key.empty()) return std::nullopt;
  const std::string name = CharacterName(m.key);
  // A key the page names in words ("Meta", "F13", "AudioVolumeUp") is no PC key.
  const bool word = m.key.size() > 1 && static_cast<unsigned char>(m.key[0]) < 0x80;
  if (name.empty() && word) return std::nullopt;
  return Press(m.code, name.empty() ? std::string("Shift") : name);
}

}  // namespace zef
