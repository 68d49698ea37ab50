/*
 * Keeps the emulated screen's text or pixels, its cursor and its colours in step as the program
 * writes. A column one past the last is a real state, the pending wrap, which the next character
 * resolves through NewLine and, at the bottom, ScrollUp. The text mode stores cells and the
 * graphics modes paint glyphs into pixels, under the same cursor logic. Cursor moves and writes
 * end in UpdateCursor, which copies the cursor into m_screen and raises m_version, while m_work
 * gathers the work done until TakeWork collects it.
 */
#include "console/display.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace zef {

Display::Display() : m_geometry(GeometryOf(ScreenMode::Text80x25)), m_font(&FontOf(ScreenMode::Text80x25)) {
  m_screen.mode = ScreenMode::Text80x25;
  m_screen.cells.assign(80 * 25, Cell{});
  m_screen.palette = DefaultPalette();
  UpdateCursor();
}

void Display::SwitchMode(ScreenMode mode) {
  // Set before the branch below, because IsGraphics reads this field; the sizes used further down
  // come from the new geometry.
  m_screen.mode = mode;
  m_geometry = GeometryOf(mode);
  m_font = &FontOf(mode);
  m_screen.palette = DefaultPalette();
  m_screen.border = 0;
  m_textColour = 15;
  m_graphics.turtleColour = 15;
  if (IsGraphics()) {
    m_screen.cells.clear();
    m_screen.width = m_geometry.width;
    m_screen.height = m_geometry.height;
    m_screen.pixels.assign(static_cast<std::size_t>(m_geometry.width * m_geometry.height), 0);
    m_work.blockBytes += m_geometry.width * m_geometry.height;
  } else {
    // Reset before the grid is filled, so that the blank cells carry the default attribute and not
    // the one used before the switch.
    m_attribute = Attribute::Make(7, 0, false);
    m_screen.pixels.clear();
    m_screen.width = m_screen.height = 0;
    m_screen.cells.assign(80 * 25, Cell{' ', m_attribute});
  }
  ResetGraphicsState();
  m_row = m_column = 1;
  UpdateCursor();
}

void Display::Clear() {
  if (IsGraphics()) {
    std::fill(m_screen.pixels.begin(), m_screen.pixels.end(), 0);
    m_work.blockBytes += static_cast<std::int64_t>(m_screen.pixels.size());
    ResetGraphicsState();
  } else {
    // Stops short of the last row, which keeps its text: of 25 rows, 1 to 24 are blanked.
    for (int row = 1; row < m_geometry.rows; ++row) BlankRow(row);
  }
  m_row = m_column = 1;
  UpdateCursor();
}

void Display::ResetGraphicsState() {
  m_graphics.lastPoint = {m_geometry.width / 2, m_geometry.height / 2};
  m_graphics.turtleScale.reset();
}

void Display::Locate(int row, int column) {
  m_row = row;
  m_column = column;
  UpdateCursor();
}

void Display::LocatePending(int row) {
  m_row = row;
  // One past the last column, 81 of 80, is what PendingWrap tests for, so the next character lands
  // in column 1 of the following row.
  m_column = m_geometry.columns + 1;
  UpdateCursor();
}

void Display::SetCursorVisible(bool visible) {
  m_cursorVisible = visible;
  UpdateCursor();
}

void Display::ShowEditCursor(bool insertMode) {
  m_editing = true;
  m_screen.cursorShape = insertMode ? CursorShape::HalfBlock : CursorShape::Underline;
  UpdateCursor();
}

void Display::HideEditCursor() {
  // Hands the cursor back to m_cursorVisible, which editing overrides but does not change.
  m_editing = false;
  m_screen.cursorShape = CursorShape::Underline;
  UpdateCursor();
}

void Display::SetTextAttribute(int foreground, int background, bool blink) {
  m_attribute = Attribute::Make(foreground, background, blink);
}

void Display::SetBorder(int colour) {
  m_screen.border = static_cast<std::uint8_t>(colour);
  // Raised here because this path does not go through UpdateCursor.
  ++m_version;
}

void Display::SetTextColour(int colour) {
  m_textColour = colour;
  m_graphics.turtleColour = colour;
  UpdateCursor();
}

void Display::WriteChar(std::uint8_t character) {
  // The wrap waits until a character needs it, so filling the last column of the bottom row does
  // not scroll by itself.
  if (PendingWrap()) NewLine();
  PutGlyph(m_row, m_column, character);
  ++m_column;
  ++m_work.characters;
  UpdateCursor();
}

void Display::WriteChars(std::string_view text) {
  for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void Display::WriteItem(std::string_view text) {
  if (text.empty()) return;
  // At column 75 of 80 the room is 6, so a text of 7 starts on the next row. From column 1 a
  // longer text stays put, since a new row would offer no more room, and WriteChar wraps it.
  const int room = PendingWrap() ? 0 : m_geometry.columns - m_column + 1;
  if (static_cast<int>(text.size()) > room && m_column != 1) NewLine();
  WriteChars(text);
}

void Display::NewLine() {
  const int bottom = m_geometry.rows - 1;  // the last row of the scrolling area
  // Also catches a cursor on the last row, below the scrolling area: of 25 rows, both 24 and 25
  // scroll and leave the cursor on 24.
  if (m_row >= bottom) {
    ScrollUp();
    m_row = bottom;
  } else {
    ++m_row;
  }
  m_column = 1;
  UpdateCursor();
}

void Display::ScrollUp() {
  const int bottom = m_geometry.rows - 1;
  if (IsGraphics()) {
    const std::size_t rowBytes = CellRowBytes();
    std::uint8_t* top = m_screen.pixels.data();
    // Source and target overlap, hence memmove. Row 1 is lost, rows 2 to `bottom` move up one, and
    // the row below `bottom` stays where it is.
    std::memmove(top, top + rowBytes, rowBytes * static_cast<std::size_t>(bottom - 1));
    m_work.blockBytes += static_cast<std::int64_t>(rowBytes) * bottom;
  } else {
    auto first = m_screen.cells.begin();
    std::copy(first + 80, first + 80 * bottom, first);
    m_work.blockBytes += 2 * 80 * bottom;
  }
  BlankRow(bottom);
  ++m_scrolls;
}

void Display::BlankRow(int row) {
  if (IsGraphics()) {
    const std::size_t rowBytes = CellRowBytes();
    auto first = m_screen.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row - 1));
    std::fill(first, first + static_cast<std::ptrdiff_t>(rowBytes), 0);
    m_work.blockBytes += static_cast<std::int64_t>(rowBytes);
  } else {
    for (int column = 1; column <= 80; ++column) m_screen.CellAt(row, column) = Cell{' ', m_attribute};
    m_work.blockBytes += 2 * 80;
  }
}

void Display::PutGlyph(int row, int column, std::uint8_t character) {
  if (!IsGraphics()) {
    m_screen.CellAt(row, column) = Cell{character, m_attribute};
    return;
  }
  // The whole cell is repainted: the glyph in the text colour, the rest in colour 0.
  const std::size_t topLeft = static_cast<std::size_t>(m_font->Height() * (row - 1) * m_screen.width +
                                                       m_font->Width() * (column - 1));
  // The span starts at the cell's top left pixel, and the screen width is the step from one pixel
  // row to the next. With a font 8 wide and 16 high on a 640 pixel screen, row 2, column 3 starts
  // at 16 * 640 + 8 * 2 = 10256.
  m_font->Glyph(character).Paint(static_cast<std::uint8_t>(m_textColour), std::span(m_screen.pixels).subspan(topLeft),
                                 static_cast<std::size_t>(m_screen.width));
}

std::size_t Display::CellRowBytes() const {
  // Pixels take one byte each, so this serves both as a count and as an offset into the pixel
  // buffer.
  return static_cast<std::size_t>(m_geometry.width) * static_cast<std::size_t>(m_font->Height());
}

void Display::UpdateCursor() {
  // Raised on every call, even when the cursor ends up unchanged, so callers that altered cells or
  // glyphs rely on it to mark the picture as new.
  ++m_version;
  m_screen.cursorRow = m_row;
  // A pending wrap is shown on the last column: 81 becomes 80 here, while m_column keeps the 81.
  m_screen.cursorColumn = std::min(m_column, m_geometry.columns);
  // In a graphics mode the cursor appears only while a line is being edited, whatever
  // m_cursorVisible says.
  m_screen.cursorShown = m_editing || (m_cursorVisible && !IsGraphics());
  m_screen.cursorColour = static_cast<std::uint8_t>(IsGraphics() ? m_textColour : Attribute::Foreground(m_attribute));
}

}  // namespace zef
