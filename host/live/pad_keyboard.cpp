/*
 * Keeps a highlight on a fixed grid of keys and turns presses into PC key strokes. Move finds the
 * neighbouring key by grid position, and Press either returns a stroke or flips the letter case,
 * which later characters follow. The highlight is an index into the key table, so the table's
 * order matters to both.
 */
#include "host/live/pad_keyboard.h"

#include <array>

namespace zef {

namespace {

using Action = PadKeyboard::Action;

// Index 0 is the key highlighted at first. The spans of each row add up to kColumns without gaps
// (the last: 2 + 4 + 2 + 2), so KeyAt finds a key for every cell.
constexpr std::array<PadKeyboard::Key, 44> kKeys = {{
    {"1", Action::Type, 0, 0, 1}, {"2", Action::Type, 0, 1, 1}, {"3", Action::Type, 0, 2, 1},
    {"4", Action::Type, 0, 3, 1}, {"5", Action::Type, 0, 4, 1}, {"6", Action::Type, 0, 5, 1},
    {"7", Action::Type, 0, 6, 1}, {"8", Action::Type, 0, 7, 1}, {"9", Action::Type, 0, 8, 1},
    {"0", Action::Type, 0, 9, 1},
    {"q", Action::Type, 1, 0, 1}, {"w", Action::Type, 1, 1, 1}, {"e", Action::Type, 1, 2, 1},
    {"r", Action::Type, 1, 3, 1}, {"t", Action::Type, 1, 4, 1}, {"y", Action::Type, 1, 5, 1},
    {"u", Action::Type, 1, 6, 1}, {"i", Action::Type, 1, 7, 1}, {"o", Action::Type, 1, 8, 1},
    {"p", Action::Type, 1, 9, 1},
    {"a", Action::Type, 2, 0, 1}, {"s", Action::Type, 2, 1, 1}, {"d", Action::Type, 2, 2, 1},
    {"f", Action::Type, 2, 3, 1}, {"g", Action::Type, 2, 4, 1}, {"h", Action::Type, 2, 5, 1},
    {"j", Action::Type, 2, 6, 1}, {"k", Action::Type, 2, 7, 1}, {"l", Action::Type, 2, 8, 1},
    {"-", Action::Type, 2, 9, 1},
    {"z", Action::Type, 3, 0, 1}, {"x", Action::Type, 3, 1, 1}, {"c", Action::Type, 3, 2, 1},
    {"v", Action::Type, 3, 3, 1}, {"b", Action::Type, 3, 4, 1}, {"n", Action::Type, 3, 5, 1},
    {"m", Action::Type, 3, 6, 1}, {",", Action::Type, 3, 7, 1}, {".", Action::Type, 3, 8, 1},
    {"'", Action::Type, 3, 9, 1},
    {"Shift", Action::Shift, 4, 0, 2}, {"Space", Action::Space, 4, 2, 4}, {"Back", Action::Backspace, 4, 6, 2},
    {"Enter", Action::Enter, 4, 8, 2},
}};

// The key of `row` that covers `column`.
int KeyAt(int row, int column) {
  for (int i = 0; i < static_cast<int>(kKeys.size()); ++i) {
    const PadKeyboard::Key& key = kKeys[static_cast<std::size_t>(i)];
    if (key.row == row && column >= key.column && column < key.column + key.span) return i;
  }
  return 0;
}

}  // namespace

std::span<const PadKeyboard::Key> PadKeyboard::Keys() { return kKeys; }

void PadKeyboard::Move(int columns, int rows) {
  const Key& key = kKeys[static_cast<std::size_t>(m_selected)];
  if (rows != 0) {
    // Adding kRows keeps the remainder from going negative: up from row 0 is (0 - 1 + 5) % 5 = 4.
    // The search uses the key's first column, so going down from "," (column 7) to Back and up
    // again lands on "m" (column 6).
    m_selected = KeyAt((key.row + rows + kRows) % kRows, key.column);
  } else if (columns != 0) {
    // Steps off the key's edge rather than by one column: right from Space is 2 + 4 = 6, Back;
    // right from Enter is 10, which wraps to Shift.
    const int column = columns > 0 ? key.column + key.span : key.column - 1;
    m_selected = KeyAt(key.row, (column + kColumns) % kColumns);
  }
}

char PadKeyboard::Character(const Key& key) const {
  const char c = key.label[0];
  return m_upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::optional<InputEvent> PadKeyboard::Press(Action action) {
  switch (action) {
    case Action::Type: {
      const char c = Character(kKeys[static_cast<std::size_t>(m_selected)]);
      return CharacterStroke(static_cast<std::uint8_t>(c));
    }
    // The case stays switched until the next Shift; it is not for one letter only.
    case Action::Shift: m_upper = !m_upper; return std::nullopt;
    case Action::Space: return NamedKeyStroke(*FindNamedKey("Space"), Modifier::None);
    case Action::Backspace: return NamedKeyStroke(*FindNamedKey("Backspace"), Modifier::None);
    case Action::Enter: return NamedKeyStroke(*FindNamedKey("Enter"), Modifier::None);
  }
  return std::nullopt;
}

}  // namespace zef
