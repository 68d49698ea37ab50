#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/pc_keys.h"

namespace zef {

// A small on-screen keyboard for a game pad, for the lines a player types (the menu's choice, the
// pilot's name and callsign), where a pad has no keys to type with: the d-pad or the stick moves the
// highlight over a grid of keys, A types the key under it. Digits, a QWERTY block of letters with a
// Shift for their case, a few marks, Space, Backspace and Enter.
class PadKeyboard {
 public:
  enum class Action { Type, Shift, Space, Backspace, Enter };
  struct Key {
    std::string_view label;  // a letter in its lower case
    Action action;
    int row, column, span;   // in a grid of kColumns columns
  };
  static constexpr int kColumns = 10;
  static constexpr int kRows = 5;

  static std::span<const Key> Keys();

  // The highlight moves one key in a direction; it wraps around at the edges.
  void Move(int columns, int rows);
  // What the key `action` does: the press to type, if it types one (Shift only changes the case).
  std::optional<InputEvent> Press(Action action);
  // Presses the highlighted key.
  std::optional<InputEvent> PressSelected() { return Press(Keys()[m_selected].action); }

  int Selected() const { return m_selected; }
  bool Upper() const { return m_upper; }
  // Letters as the keyboard shows and types them, in its case.
  char Character(const Key& key) const;

 private:
  int m_selected = 0;
  bool m_upper = true;
};

}  // namespace zef
