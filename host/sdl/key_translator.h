#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// What one of the window's keyboard events means: a PC key going down or up, or one of the host's own
// keys, which never reach the PC.
struct KeyAction {
  enum class Kind { Press, Release, ToggleFullscreen, Screenshot, Slower, Faster, Pause, Resume };
  Kind kind = Kind::Press;
  std::string note;  // what was really pressed, when `key` only stands in for it
  std::uint16_t key = 0;
  std::string bytes;  // Press: what it puts into the type-ahead buffer
  bool modifierOnly = false;  // Shift, Ctrl, Alt or a lock key alone
};

// Turns SDL's key and text events into PC key presses and releases. Characters come from the text
// input, so the desktop's keyboard layout decides them, and become code page 437; the other keys go by
// their position, through the PC key table. SDL's own repeats are dropped: the PC keyboard repeats by
// itself. Pause holds the PC until the next key, which is swallowed as the BIOS swallows it.
class KeyTranslator {
 public:
  void KeyDown(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t mod, bool repeat,
               std::vector<KeyAction>& out);
  void KeyUp(SDL_Scancode scancode, std::vector<KeyAction>& out);
  void Text(std::string_view utf8, std::vector<KeyAction>& out);
  // The end of a batch of events: a key that is still waiting for its text has none.
  void Flush(std::vector<KeyAction>& out);
  // The window lost the keyboard: every key held down comes up.
  void ReleaseAll(std::vector<KeyAction>& out);
  // A press or release of a PC key held by something other than the keyboard (a game controller): a
  // press ends a pause as a key does, and that press and its release never reach the PC.
  void Relay(const KeyAction& action, std::vector<KeyAction>& out);

  bool Paused() const { return m_paused; }

 private:
  struct Pending {
    enum class Kind { None, AwaitText, SwallowText } kind = Kind::None;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    KeyAction fallback;      // AwaitText: the press when no text comes
    char comboCharacter = 0; // AwaitText after the right Alt: text of this letter means Alt+letter
  };
  // `press`, bound to `scancode` (SDL_SCANCODE_UNKNOWN: released at once).
  void Press(SDL_Scancode scancode, KeyAction press, std::vector<KeyAction>& out);
  void PressCharacter(SDL_Scancode scancode, char32_t c, std::vector<KeyAction>& out);
  // The press of the key script-named `name`.
  KeyAction MakePress(const std::string& name, const std::string& note, bool modifierOnly) const;
  // A press while paused ends the pause instead of reaching the PC (a modifier alone does not).
  bool EndsPause(bool modifierOnly, std::vector<KeyAction>& out);
  void Host(SDL_Scancode scancode, KeyAction::Kind kind, std::vector<KeyAction>& out);

  Pending m_pending;
  std::map<SDL_Scancode, std::uint16_t> m_held;  // keys down on the PC
  std::set<SDL_Scancode> m_swallowed;    // keys down that are not the PC's: host keys, the key ending a pause
  std::set<std::uint16_t> m_relaysSwallowed;  // relayed keys down that ended a pause, by PC key
  bool m_paused = false;
};

}  // namespace zef
