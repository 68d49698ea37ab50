/*
 * Reads keys one at a time until Enter or Ctrl+C and keeps the typed line and its echo on the
 * display in step. Translate turns a key into one code, which Handle offers to MoveCursor,
 * EraseWith and TypeWith in that order; changes to the text reach the screen through Redraw.
 * Positions are indexes into m_line, which MoveTo converts to a row and column from the start
 * position taken when Edit begins. Redraw leaves the display's cursor behind the last character it
 * wrote, so Edit moves it back before waiting for another key.
 */
#include "console/line_editor.h"

#include <algorithm>
#include <cctype>

namespace zef {

namespace {

constexpr int kEnter = 13, kBreak = 3, kBackspace = 8, kTab = 9, kEsc = 27;
constexpr int kCtrlB = 2, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kCtrlK = 11, kCtrlL = 12, kCtrlN = 14,
              kCtrlR = 18, kCtrlU = 21;
// Left, Right and Del have no control-key twin; they get codes of their own.
constexpr int kLeft = 256, kRight = 257, kDel = 258, kIgnored = 259;

// An extended key (0 and a scan code) acts as its control-key twin.
int Translate(const std::string& key) {
  // The cast keeps bytes above 127 positive, so 0x82 comes out as 130 and passes the range test in
  // TypeWith.
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  if (key.size() != 2 || key[0] != 0) return kIgnored;
  switch (key[1]) {
    case 75: return kLeft;
    case 77: return kRight;
    case 83: return kDel;
    case 71: return kCtrlK;    // Home
    case 79: return kCtrlN;    // End
    case 115: return kCtrlB;   // Ctrl+Left
    case 116: return kCtrlF;   // Ctrl+Right
    case 117: return kCtrlE;   // Ctrl+End
    case 82: return kCtrlR;    // Ins
    case 72:                   // Up
    case 80: return kCtrlG;    // Down
    default: return kIgnored;  // function keys and the like
  }
}

}  // namespace

LineEditor::LineEditor(Display& display, std::function<std::string()> nextKey, std::function<void()> beep)
    : m_display(display), m_nextKey(std::move(nextKey)), m_beep(std::move(beep)) {}

std::optional<std::string> LineEditor::Edit() {
  m_startRow = m_display.Row();
  m_startColumn = m_display.Column();
  // Only the growth of this count matters: Redraw compares against it to see how far the screen
  // moved under the line.
  m_scrolls = m_display.Scrolls();
  for (;;) {
    m_display.ShowEditCursor(m_insert);
    switch (Handle(m_nextKey())) {
      case Outcome::Continue:
        MoveTo(m_cursor);
        break;
      case Outcome::Done:
        m_display.HideEditCursor();
        m_display.NewLine();
        return m_line;
      case Outcome::Break:
        m_display.HideEditCursor();
        MoveTo(m_line.size());
        return std::nullopt;
    }
  }
}

LineEditor::Outcome LineEditor::Handle(const std::string& key) {
  const int code = Translate(key);
  if (code == kEnter) return Outcome::Done;
  if (code == kBreak) return Outcome::Break;
  if (!MoveCursor(code) && !EraseWith(code)) TypeWith(code);
  return Outcome::Continue;
}

bool LineEditor::MoveCursor(int code) {
  switch (code) {
    case kLeft:
      if (m_cursor > 0) --m_cursor;
      break;
    case kRight:
      // Past the end of the line, Right types a blank.
      if (m_cursor < m_line.size()) {
        ++m_cursor;
      } else if (m_line.size() >= kMaxLength) {
        m_beep();
      } else {
        m_line += ' ';
        Redraw(m_cursor);
        ++m_cursor;
      }
      break;
    case kCtrlK: m_cursor = 0; break;
    case kCtrlN: m_cursor = m_line.size(); break;
    // Skips the gap to the left, then the word before it: in "one two", 7 goes to 4 and 4 goes to
    // 0.
    case kCtrlB:
      while (m_cursor > 0 && !IsWordCharacter(m_cursor - 1)) --m_cursor;
      while (m_cursor > 0 && IsWordCharacter(m_cursor - 1)) --m_cursor;
      break;
    // Skips the rest of the word, then the gap after it: in "one two", 0 goes to 4 and 4 goes to
    // 7, the end.
    case kCtrlF:
      while (m_cursor < m_line.size() && IsWordCharacter(m_cursor)) ++m_cursor;
      while (m_cursor < m_line.size() && !IsWordCharacter(m_cursor)) ++m_cursor;
      break;
    // Leaves before the insert mode is cleared below, so a key of another group does not end it
    // here.
    default: return false;
  }
  m_insert = false;
  return true;
}

bool LineEditor::EraseWith(int code) {
  switch (code) {
    case kDel:
      if (m_cursor < m_line.size()) Erase(m_cursor, 1);
      return true;
    case kBackspace:
      if (m_cursor > 0) {
        --m_cursor;
        Erase(m_cursor, 1);
      } else if (!m_line.empty()) {
        // At the start of the line Backspace takes the first character instead, and the cursor
        // stays at 0.
        Erase(0, 1);
      }
      return true;
    case kCtrlE:
      m_insert = false;
      Erase(m_cursor, m_line.size() - m_cursor);
      return true;
    case kEsc:
    case kCtrlU:
      m_insert = false;
      m_cursor = 0;
      Erase(0, m_line.size());
      return true;
    default: return false;
  }
}

void LineEditor::TypeWith(int code) {
  switch (code) {
    case kTab: {
      const std::size_t blanks = 8 - m_cursor % 8;
      // A tab is typed whole or refused whole, so the final length is worked out first. With
      // cursor and length both 250 the next stop is 6 blanks away, and 256 is over the limit.
      const std::size_t length = m_insert ? m_line.size() + blanks : std::max(m_line.size(), m_cursor + blanks);
      if (length > kMaxLength) {
        m_beep();
      } else {
        for (std::size_t i = 0; i < blanks; ++i) Type(' ');
      }
      return;
    }
    case kCtrlR: m_insert = !m_insert; return;
    case kCtrlG:
    case kCtrlL: m_beep(); return;
    default:
      if (code >= 0x20 && code <= 0xFF && code != 0x7F) {
        // Overtyping a character keeps the length, so a full line still accepts it.
        const bool grows = m_insert || m_cursor == m_line.size();
        if (grows && m_line.size() >= kMaxLength) {
          m_beep();
        } else {
          Type(static_cast<char>(code));
        }
      }
      return;  // other control keys do nothing
  }
}

void LineEditor::Type(char c) {
  if (m_insert) {
    m_line.insert(m_cursor, 1, c);
  } else if (m_cursor == m_line.size()) {
    m_line += c;
  } else {
    m_line[m_cursor] = c;
  }
  Redraw(m_cursor);
  ++m_cursor;
}

void LineEditor::Erase(std::size_t from, std::size_t count) {
  if (count == 0) return;
  m_line.erase(from, count);
  Redraw(from);
}

void LineEditor::Redraw(std::size_t from) {
  // Goes on to the old length so that blanks cover what was erased: when "hello" becomes "hllo",
  // the fifth place gets a blank.
  const std::size_t end = std::max(m_line.size(), m_shown);
  MoveTo(from);
  for (std::size_t i = from; i < end; ++i) {
    m_display.WriteChar(i < m_line.size() ? static_cast<std::uint8_t>(m_line[i]) : ' ');
    const std::uint64_t scrolls = m_display.Scrolls();
    // A scroll carries the line's first row up with it, so one scroll turns start row 25 into 24.
    // The count is saved after each character so that no scroll is subtracted twice.
    m_startRow -= static_cast<int>(scrolls - m_scrolls);
    m_scrolls = scrolls;
  }
  m_shown = m_line.size();
}

void LineEditor::MoveTo(std::size_t index) {
  const int columns = m_display.Geometry().columns;
  const int rows = m_display.Geometry().rows;
  // Cells counted from column 1 of the start row. With 80 columns, start column 75 and index 10
  // this is 84: one row down, column 5.
  const int linear = m_startColumn - 1 + static_cast<int>(index);
  const int row = std::clamp(m_startRow + linear / columns, 1, rows + 1);
  // A multiple of the width lies just past a row's last column, so the cursor waits there instead
  // of moving down: with 80 columns, start column 1 and index 80 stay on the start row. This is
  // why row may reach rows + 1 above.
  if (linear % columns == 0 && linear > 0) {
    m_display.LocatePending(std::min(row - 1, rows));
  } else {
    m_display.Locate(std::min(row, rows), linear % columns + 1);
  }
}

bool LineEditor::IsWordCharacter(std::size_t index) const {
  // isalnum is undefined for negative values, hence the cast; callers keep the index below
  // m_line.size().
  return std::isalnum(static_cast<unsigned char>(m_line[index])) != 0;
}

}  // namespace zef
