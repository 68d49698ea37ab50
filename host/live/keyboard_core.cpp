#include "host/live/keyboard_core.h"

#include "console/cp437.h"
#include "host/live/pc_press.h"

namespace zef {

namespace {

using Kind = KeyAction::Kind;

// The host's own keys by their place.
const int kEnter = FindNamedKey("Enter")->usage, kKeypadEnter = FindNamedKey("KpEnter")->usage,
          kF11 = FindNamedKey("F11")->usage, kF12 = FindNamedKey("F12")->usage;
constexpr int kPause = 0x48;  // no key a script names: the BIOS holds the PC at it
// The key that leaves a replay.
const std::uint16_t kEscKey = FindNamedKey("Esc")->code;

// What a recording says of the keys a game pad pressed.
constexpr const char* kPadNote = "game controller";

}  // namespace

void KeyboardCore::ProgramBegan(bool replay, bool padPlayer) {
  m_stage = replay ? Stage::Replay : Stage::Program;
  m_pads.NewProgram(padPlayer);
}

void KeyboardCore::ProgramEnded() {
  m_stage = Stage::NoProgram;
  m_paused = false;
  for (auto& [place, key] : m_held) key.reset();
}

bool KeyboardCore::OwnKey(const KeyEvent& event) {
  return ((event.place == kEnter || event.place == kKeypadEnter) && event.alt) || event.place == kF11 ||
         event.place == kF12 || event.place == kPause;
}

std::optional<Kind> KeyboardCore::OwnAction(const KeyEvent& event) const {
  if (event.place == kEnter || event.place == kKeypadEnter) return Kind::ToggleFullscreen;
  if (m_inBrowser) return std::nullopt;
  if (event.place == kF11 || event.place == kF12) {
    if (!event.ctrl) return event.place == kF11 ? Kind::ToggleFullscreen : Kind::Screenshot;
    // The PC's speed is the player's program's alone.
    if (m_stage != Stage::Program) return std::nullopt;
    return event.place == kF11 ? Kind::Slower : Kind::Faster;
  }
  // The pause: once the program has ended there is nothing to hold.
  if (m_stage == Stage::NoProgram) return std::nullopt;
  return m_paused ? Kind::Resume : Kind::Pause;
}

bool KeyboardCore::EndsPause(bool modifierOnly, std::vector<KeyAction>& out) {
  if (!m_paused || modifierOnly) return false;
  m_paused = false;
  out.push_back({.kind = Kind::Resume});
  return true;
}

void KeyboardCore::Hold(int place, KeyAction press, std::vector<KeyAction>& out) {
  if (!EndsPause(press.modifierOnly, out)) {
    switch (m_stage) {
      case Stage::Program: {
        const std::uint16_t key = press.event.key;
        out.push_back(std::move(press));
        if (place != 0) {
          m_held[place] = key;
        } else {
          out.push_back(ReleaseOf(key));
        }
        return;
      }
      case Stage::Replay:
        // The recording's keys play; the player's only leave it.
        if (press.event.key == kEscKey) out.push_back({.kind = Kind::LeaveReplay});
        break;
      case Stage::NoProgram:
        if (!press.modifierOnly) out.push_back({.kind = Kind::GoOn});
        break;
    }
  }
  if (place != 0) m_held[place] = std::nullopt;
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
  if (OwnKey(event)) {
    m_held[event.place] = std::nullopt;
    const std::optional<Kind> own = OwnAction(event);
    if (!own) return;
    if (*own == Kind::Pause || *own == Kind::Resume) m_paused = *own == Kind::Pause;
    out.push_back({.kind = *own});
    return;
  }
  if (ForeignKey(event.place)) return;

  if (const NamedKey* named = NamedKeyAt(event.place);
      named != nullptr && !(NumberPadKey(event.place) && event.numLock)) {
    KeyAction press = PlacePress(*named, event);
    if (event.source == KeyEvent::Source::Pad) press.note = kPadNote;
    return Hold(event.place, std::move(press), out);
  }
  if (std::optional<KeyAction> lock = LockPress(event.place)) return Hold(event.place, std::move(*lock), out);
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
  for (const auto& [place, down] : changes.keys) {
    Take({.down = down, .place = place, .source = KeyEvent::Source::Pad}, out);
  }
  for (const InputEvent& stroke : changes.typed) {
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
