#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "console/pc_keys.h"
#include "host/live/pad_keyboard.h"

namespace zef {

// The game pads in the standard mapping, all together: the buttons held (bit n: standard button n)
// and the left stick, each axis from -1 to 1.
struct PadState {
  std::uint32_t buttons = 0;
  double x = 0.0, y = 0.0;

  // Takes in one more pad: its buttons are held too, and each axis goes as far as any pad pushes it.
  void Add(const PadState& pad);
};

// What the game pads do, for every host. Outside the line editor their buttons and stick are PC keys
// held down, by the pad table (host/live/pad_buttons.h). While the program reads a line, a pad player
// (the last to press something pressed it on a pad) types on the on-screen keyboard instead: the d-pad
// or the stick moves its highlight, A types the key under it, B erases, X switches the case, Y types a
// space and Start ends the line; the first press at a line brings the keyboard up (Start ends the line
// all the same). A button held when the one use turns into the other does nothing until it is let go,
// so the Start that ended a line does not press Enter once more.
class PadInput {
 public:
  // What changed, for the keyboard core, which makes the PC's key events of them: the held keys' first.
  struct Changes {
    std::vector<std::pair<int, bool>> keys;  // keys of the pad table by their place, going down (true) or up
    std::vector<InputEvent> typed;           // pressed and let go on the on-screen keyboard
  };

  // The pads as they are now: `buttons` has bit n set for standard button n held; `x` and `y` are the
  // left stick, from -1 to 1.
  void Update(std::uint32_t buttons, double x, double y, Changes& out);
  // The program began (true) or ended reading a line.
  void ReadingLine(bool reading, Changes& out);
  // A new program, which reads no line yet, its on-screen keyboard at its first key in upper case.
  // `padPlayer`: the player has just pressed a pad's button (the one that started the program).
  void NewProgram(bool padPlayer);
  // A key of the keyboard went down: the player types there.
  void KeyboardUsed() { m_padPlayer = false; }
  // The pads lost the focus with the window or the tab: every key they hold comes up.
  void ReleaseAll(Changes& out);

  bool KeyboardShown() const { return m_reading && m_padPlayer; }
  // Whether the player's last press was a pad's.
  bool PadPlayer() const { return m_padPlayer; }
  // Whether the pads hold a key of the pad table down.
  bool HoldsKeys() const { return !m_held.empty(); }
  const PadKeyboard& Keyboard() const { return m_keyboard; }

 private:
  // The keys the pads hold now, less those held across a change of use.
  std::set<int> Wanted();
  void Hold(Changes& out);
  // What the pads hold now does nothing until let go.
  void Swallow();
  void Type(std::uint32_t pressed, int dx, int dy, Changes& out);

  std::uint32_t m_buttons = 0;
  double m_x = 0.0, m_y = 0.0;
  std::set<int> m_held;       // the pad table's keys down on the PC
  std::set<int> m_swallowed;  // keys held across a change of use
  bool m_reading = false;
  bool m_padPlayer = false;
  PadKeyboard m_keyboard;
};

}  // namespace zef
