#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/live/key_event.h"
#include "host/live/pad_input.h"

namespace zef {

// The keyboard rules of every host, in one place (the window and the page only turn their platform's
// events into KeyEvents): which PC key a key presses and what it queues, keys held down and let go
// once, the platform's repeats dropped (the PC repeats by itself), the host's own keys, the pause and
// the key that ends it, the game pads' keys (PadInput) and the letting go of everything when the
// window or the tab loses the focus. Characters come from the text a key typed, so the player's layout
// decides them, as code page 437; the other keys go by their place, through the PC key table.
class KeyboardCore {
 public:
  struct Options {
    // The host has keys of its own: F11 or Alt+Enter toggle fullscreen, F12 saves a screenshot,
    // Ctrl+F11 and Ctrl+F12 make the PC slower and faster, Pause holds it until the next key, which
    // is swallowed as the BIOS swallows it. Without them (the page, where the browser has F11 and F12)
    // these keys do nothing.
    bool hostKeys = false;
    bool padPlayer = false;  // a pad's button started the program
  };
  explicit KeyboardCore(const Options& options) : m_pads(options.padPlayer), m_hostKeys(options.hostKeys) {}

  void Take(const KeyEvent& event, std::vector<KeyAction>& out);
  // The game pads as they are now; their changes become keys as the keyboard's do.
  void TakePads(const PadState& pads, std::vector<KeyAction>& out);
  // The program began (true) or ended reading a line.
  void ReadingLine(bool reading, std::vector<KeyAction>& out);
  // The window or the tab lost the focus: every key held down comes up.
  void FocusLost(std::vector<KeyAction>& out);

  bool Paused() const { return m_paused; }
  const PadInput& Pads() const { return m_pads; }

 private:
  // What the key does when it is one of the host's own keys (see Options).
  std::optional<KeyAction::Kind> OwnKey(const KeyEvent& event) const;
  // The host's own key at `place` went down, to do `kind` where the host has such keys.
  void TakeOwnKey(int place, KeyAction::Kind kind, std::vector<KeyAction>& out);
  // `press` goes to the PC, held by the key at `place` (0: let go at once), unless it ends a pause.
  void Hold(int place, KeyAction press, std::vector<KeyAction>& out);
  void Release(int place, std::vector<KeyAction>& out);
  // A press while paused ends the pause instead of reaching the PC (a modifier alone does not).
  bool EndsPause(bool modifierOnly, std::vector<KeyAction>& out);
  void Apply(const PadInput::Changes& changes, std::vector<KeyAction>& out);

  // The keys down by their place: the PC key each holds, or nothing for one that is not the PC's (a
  // host key, the key that ended a pause) until it comes up. A key two devices hold is one key.
  std::map<int, std::optional<std::uint16_t>> m_held;
  PadInput m_pads;
  bool m_hostKeys;
  bool m_paused = false;
};

}  // namespace zef
