#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "console/display.h"

namespace zef {

// The console's line editor: the line being typed, echoed on the screen from where it began, with
// the editing keys of the PC (insert mode, word moves, erasing) and a beep for what it refuses.
class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  // `nextKey` waits for the next key and takes it off the queue; `beep` sounds the refusal.
  LineEditor(Display& display, std::function<std::string()> nextKey, std::function<void()> beep);

  // Edits a line from the cursor until Enter; the line is then ended from where the cursor stands.
  // Returns nothing when Ctrl+C breaks off the input (the cursor is left after the line).
  std::optional<std::string> Edit();

 private:
  enum class Outcome { Continue, Done, Break };
  Outcome Handle(const std::string& key);
  // The keys that move the cursor (each ends the insert mode), that erase, and the rest; the first two
  // return whether the key was theirs.
  bool MoveCursor(int code);
  bool EraseWith(int code);
  void TypeWith(int code);
  void Type(char c);
  void Erase(std::size_t from, std::size_t count);
  void MoveTo(std::size_t index);
  void Redraw(std::size_t from);
  bool IsWordCharacter(std::size_t index) const;

  Display& m_display;
  std::function<std::string()> m_nextKey;
  std::function<void()> m_beep;
  std::string m_line;
  std::size_t m_cursor = 0;
  std::size_t m_shown = 0;  // characters of the line on the screen, blanks of erased ones included
  bool m_insert = false;
  int m_startRow = 1;
  int m_startColumn = 1;  // one past the last column when the line begins in the pending-wrap state
  std::uint64_t m_scrolls = 0;
};

}  // namespace zef
