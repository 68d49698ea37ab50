#include "host/live/keyboard_core.h"

#include "console/cp437.h"
#include "host/live/key_places.h"
#include "host/live/pc_press.h"

namespace zef {

namespace {

// The host's own keys by their place.
constexpr int kEnter = 0x28, kKeypadEnter = 0x58, kF11 = 0x44, kF12 = 0x45, kPause = 0x48;

// What a recording says of the keys a game pad pressed.
constexpr const char* kPadNote = "game controller";

}  // namespace

std::optional<KeyAction::Kind> KeyboardCore::OwnKey(const KeyEvent& event) const {
  using Kind = KeyAction::Kind;
  if ((event.place == kEnter || event.place == kKeypadEnter) && event.alt) return Kind::ToggleFullscreen;
  if (event.place == kF11) return event.ctrl ? Kind::Slower : Kind::ToggleFullscreen;
  if (event.place == kF12) return event.ctrl ? Kind::Faster : Kind::Screenshot;
  if (event.place == kPause) return m_paused ? Kind::Resume : Kind::Pause;
  return std::nullopt;
}

void KeyboardCore::TakeOwnKey(int place, KeyAction::Kind kind, std::vector<KeyAction>& out) {
  m_held[place] = std::nullopt;
  if (!m_hostKeys) return;
  if (kind == KeyAction::Kind::Pause || kind == KeyAction::Kind::Resume) m_paused = kind == KeyAction::Kind::Pause;
  out.push_back({.kind = kind});
}

bool KeyboardCore::EndsPause(bool modifierOnly, std::vector<KeyAction>& out) {
  if (!m_paused || modifierOnly) return false;
  m_paused = false;
  out.push_back({.kind = KeyAction::Kind::Resume});
  return true;
}

void KeyboardCore::Hold(int place, KeyAction press, std::vector<KeyAction>& out) {
  if (EndsPause(press.modifierOnly, out)) {
    if (place != 0) m_held[place] = std::nullopt;
    return;
  }
  const std::uint16_t key = press.event.key;
  out.push_back(std::move(press));
  if (place != 0) {
    m_held[place] = key;
  } else {
    out.push_back(ReleaseOf(key));
  }
}

void KeyboardCore::Release(int place, std::vector<KeyAction>& out) {
  // A key let go that was never seen going down (it went down before the program ran) is no one's.
  const auto held = m_held.find(place);
  if (held == m_held.end()) return;
  if (held->second) out.push_back(ReleaseOf(*held->second));
  m_held.erase(held);
}

void KeyboardCore::Take(const KeyEvent& event, std::vector<KeyAction>& out) {
  if (!event.down) return Release(event.place, out);
  if (event.source == KeyEvent::Source::Keyboard && !event.repeat) m_pads.KeyboardUsed();
  if (event.repeat || m_held.contains(event.place)) return;
  if (const std::optional<KeyAction::Kind> own = OwnKey(event)) return TakeOwnKey(event.place, *own, out);
  if (ForeignKey(event.place)) return;

  const KeyPlace* place = FindKeyPlaceByUsage(event.place);
  if (place != nullptr && (place->group != KeyPlace::Group::Keypad || !event.numLock)) {
    KeyAction press = PlacePress(*place, event);
    if (event.source == KeyEvent::Source::Pad) press.note = kPadNote;
    return Hold(event.place, std::move(press), out);
  }
  if (event.place != 0 && (event.ctrl || event.alt)) return Hold(event.place, ComboPress(event), out);

  // A key that types: the character it typed, or a press of nothing when none came. Text beyond it, or
  // with no key of its own (an input method, a compose sequence), is typed key by key.
  const std::u32string typed = Utf8ToUnicode(event.text);
  std::size_t next = 0;
  if (event.place != 0) {
    Hold(event.place, typed.empty() ? NoCharacterPress(event.place) : CharacterPress(typed[next++]), out);
  }
  for (; next < typed.size(); ++next) Hold(0, CharacterPress(typed[next]), out);
}

void KeyboardCore::Apply(const PadInput::Changes& changes, std::vector<KeyAction>& out) {
  // The pad table's keys are all keys by their place: Space, Esc, Enter and the arrows.
  for (const auto& [code, down] : changes.keys) {
    Take({.down = down, .place = UsageOfCode(code), .source = KeyEvent::Source::Pad}, out);
  }
  for (const KeyStroke& stroke : changes.typed) {
    KeyAction press = StrokePress(stroke);
    press.note = kPadNote;
    Hold(0, std::move(press), out);
  }
}

void KeyboardCore::TakePads(const PadState& pads, std::vector<KeyAction>& out) {
  PadInput::Changes changes;
  m_pads.Update(pads.buttons, pads.x, pads.y, changes);
  Apply(changes, out);
}

void KeyboardCore::ReadingLine(bool reading, std::vector<KeyAction>& out) {
  PadInput::Changes changes;
  m_pads.ReadingLine(reading, changes);
  Apply(changes, out);
}

void KeyboardCore::FocusLost(std::vector<KeyAction>& out) {
  for (const auto& [place, key] : m_held) {
    if (key) out.push_back(ReleaseOf(*key));
  }
  m_held.clear();
  // What the pads held came up with the rest; they only learn that their buttons do nothing until let go.
  PadInput::Changes released;
  m_pads.ReleaseAll(released);
}

}  // namespace zef
