#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/live/key_event.h"
#include "host/live/pad_input.h"

namespace zef {

// The keyboard rules of every host, in one place (the window and the page only turn their platform's
// events into KeyEvents and do what the actions say): which PC key a key presses and what it queues,
// keys held down and let go once, the platform's repeats dropped (the PC repeats by itself), the host's
// own keys, the pause and the key that ends it, what the player's keys do in a replay and after the
// program's end, the game pads' keys (PadInput) and the letting go of everything when the window or the
// tab loses the focus. Characters come from the text a key typed, so the player's layout decides them,
// as code page 437; the other keys go by their place, through the PC key table.
class KeyboardCore {
 public:
  struct Options {
    // The host's own keys: Alt+Enter toggles fullscreen; in the window F11 does too, F12 saves a
    // screenshot, Ctrl+F11 and Ctrl+F12 make the PC slower and faster, and Pause holds it until the
    // next key, which is swallowed as the BIOS swallows it. In a browser, which keeps F11 and F12 for
    // itself and holds the PC only while the tab is hidden, those keys do nothing.
    bool inBrowser = false;
  };
  // No program runs yet.
  explicit KeyboardCore(const Options& options) : m_inBrowser(options.inBrowser) {}

  // A program began: the player's (`padPlayer`: a pad's button started it), whose PC keys the keys
  // press, or a replay, whose keys are the recording's: the player's only leave it, with Esc.
  void ProgramBegan(bool replay, bool padPlayer = false);
  // The program ended. As at the DOS prompt after a program, a new press of a key goes on, but for a
  // modifier alone; a key held across the end does nothing, its repeats with it, until it is let go.
  void ProgramEnded();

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
  enum class Stage { NoProgram, Program, Replay };

  // Whether `event` goes down on one of the host's own places, which never reach the PC.
  static bool OwnKey(const KeyEvent& event);
  // What the host does for its own key `event` now; nothing for a key it does not have or that has
  // nothing to do (the pause and the speed once the program has ended).
  std::optional<KeyAction::Kind> OwnAction(const KeyEvent& event) const;
  // `press` goes to the PC, held by the key at `place` (0: let go at once), unless it ends a pause or
  // the player's keys are not the program's.
  void Hold(int place, KeyAction press, std::vector<KeyAction>& out);
  void Release(int place, std::vector<KeyAction>& out);
  // A press while paused ends the pause instead of reaching the PC (a modifier alone does not).
  bool EndsPause(bool modifierOnly, std::vector<KeyAction>& out);
  void Apply(const PadInput::Changes& changes, std::vector<KeyAction>& out);

  // The keys down by their place: the PC key each holds, or nothing for one that is not the PC's (a
  // host key, the key that ended a pause, one held across the program's end) until it comes up. A key
  // two devices hold is one key.
  std::map<int, std::optional<std::uint16_t>> m_held;
  PadInput m_pads;
  bool m_inBrowser;
  Stage m_stage = Stage::NoProgram;
  bool m_paused = false;
};

}  // namespace zef
