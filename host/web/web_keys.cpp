#include "host/web/web_keys.h"

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "host/live/key_places.h"

namespace zef {

namespace {

std::string Prefix(const page::KeyMessage& m) { return ModifierPrefix(m.alt, m.ctrl, m.shift); }

// The one character `key` types, as a script names it; empty for a name such as "Meta" or "Dead", or a
// character that code page 437 cannot show.
std::string CharacterName(const std::string& key) {
  const std::string bytes = Utf8ToCp437(key);
  if (bytes.size() != 1) return {};
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte < 0x20 || byte == 0x7F) return {};
  return byte == ' ' ? std::string("Space") : Cp437ToUtf8(bytes);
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

void WebKeys::Apply(const PadInput::Changes& changes, std::vector<InputEvent>& out) {
  for (const PadInput::KeyEvent& e : changes.Events()) {
    out.push_back({e.down ? InputEvent::Kind::KeyPress : InputEvent::Kind::KeyRelease, 0, e.stroke.key,
                   e.down ? e.stroke.bytes : std::string(), 1.0});
  }
}

void WebKeys::Pads(const page::PadState& pads, std::vector<InputEvent>& out) {
  PadInput::Changes changes;
  m_pads.Update(pads.buttons, pads.x, pads.y, changes);
  Apply(changes, out);
}

void WebKeys::ReadingLine(bool reading, std::vector<InputEvent>& out) {
  PadInput::Changes changes;
  m_pads.ReadingLine(reading, changes);
  Apply(changes, out);
}

std::optional<InputEvent> WebKeys::Translate(const page::KeyMessage& m) {
  const std::string& hold = m.code;
  if (m.down) m_pads.KeyboardUsed();
  if (!m.down) {
    const auto held = m_held.find(hold);
    if (held == m_held.end()) return std::nullopt;
    const InputEvent release{InputEvent::Kind::KeyRelease, 0, held->second, {}, 1.0};
    m_held.erase(held);
    return release;
  }
  if (m_held.contains(hold)) return std::nullopt;
  if (const KeyPlace* place = FindKeyPlaceByCode(m.code)) {
    if (place->group == KeyPlace::Group::Silent) {
      const std::string name(place->name);
      return Press(hold, name == "Shift" || name == "Ctrl" || name == "Alt" ? name : "Shift");
    }
    if (place->group == KeyPlace::Group::Named || !m.numLock) return Press(hold, Prefix(m) + std::string(place->name));
  }
  if (m.ctrl || m.alt) {
    const char c = LetterOrDigitAt(UsageOfLetterOrDigit(m.code));
    return Press(hold, c != 0 ? std::string(m.alt ? "Alt+" : "Ctrl+") + c : std::string("Shift"));
  }
  if (m.key.empty()) return std::nullopt;
  const std::string name = CharacterName(m.key);
  // A key the page names in words ("Meta", "F13", "AudioVolumeUp") is no PC key.
  const bool word = m.key.size() > 1 && static_cast<unsigned char>(m.key[0]) < 0x80;
  if (name.empty() && word) return std::nullopt;
  return Press(hold, name.empty() ? std::string("Shift") : name);
}

}  // namespace zef
