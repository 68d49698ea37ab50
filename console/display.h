#pragma once

#include <cstdint>
#include <string_view>

#include "console/drawing.h"
#include "console/font.h"
#include "console/screen.h"
#include "console/screen_mode.h"
#include "console/surface.h"

namespace zef {

// The VGA as the program drives it: the current mode's text grid and cursor over the text cells or the
// pixels, the colours, and the graphics state that drawing leaves behind.
class Display {
 public:
  Display();

  const Screen& Picture() const { return m_screen; }
  // Grows with every change to what the monitor shows; drawing that changes no pixel leaves it alone.
  std::uint64_t Version() const { return m_version; }
  ScreenMode Mode() const { return m_screen.mode; }
  const ModeGeometry& Geometry() const { return m_geometry; }
  bool IsGraphics() const { return m_screen.mode != ScreenMode::Text80x25; }

  // A real switch of mode: every pixel 0 (or every cell blank), the default palette, text colour 15,
  // the cursor home, LastPoint at the centre, no turtle scale.
  void SwitchMode(ScreenMode mode);
  // The text mode blanks rows 1 to the last but one in the current attribute; a graphics mode blanks
  // every pixel and resets LastPoint and the turtle. The cursor goes home.
  void Clear();

  // --- The text cursor (row and column from 1) ---
  int Row() const { return m_row; }
  int Column() const { return m_column; }
  bool PendingWrap() const { return m_column > m_geometry.columns; }
  void Locate(int row, int column);
  // Puts the cursor in the pending-wrap state after the last column of `row`.
  void LocatePending(int row);
  void SetCursorVisible(bool visible);
  // The line editor shows the cursor while it waits for a key, whatever the visibility flag says.
  void ShowEditCursor(bool insertMode);
  void HideEditCursor();

  // --- Colours ---
  void SetTextAttribute(int foreground, int background, bool blink);  // the text mode
  void SetBorder(int colour);
  void SetTextColour(int colour);  // the graphics modes: text and default drawing colour
  std::uint8_t TextAttribute() const { return m_attribute; }
  int TextColour() const { return m_textColour; }

  // --- Writing ---
  // One character at the cursor in the current colours; a pending wrap moves to the next row first.
  void WriteChar(std::uint8_t character);
  // Each character of `text`, with no fit rule (prompts, echo).
  void WriteChars(std::string_view text);
  // An item of PrintText, PrintLine or PrintNumber: if it does not fit into the rest of the row and
  // the cursor is not in column 1, the next row first.
  void WriteItem(std::string_view text);
  // Ends the line: the next row, or a scroll on the last row of the scrolling area and on the last row.
  void NewLine();
  // How many times the scrolling area has moved up so far.
  std::uint64_t Scrolls() const { return m_scrolls; }

  // --- Drawing (the graphics modes) ---
  // Runs drawing(surface) on the pixels and returns what it returns. What the monitor shows moves on
  // only if the drawing changed a pixel, also when it ends in a fault.
  template <class Drawing>
  auto Draw(Drawing&& drawing);
  // LastPoint and the turtle's pen.
  const GraphicsState& Graphics() const { return m_graphics; }
  GraphicsState& Graphics() { return m_graphics; }

  // Work done on the screen since the last call, for the cost of the operation.
  struct Work {
    std::int64_t characters = 0;
    std::int64_t blockBytes = 0;
  };
  Work TakeWork() {
    const Work w = m_work;
    m_work = {};
    return w;
  }

 private:
  void ResetGraphicsState();
  void ScrollUp();
  void BlankRow(int row);
  void PutGlyph(int row, int column, std::uint8_t character);
  void UpdateCursor();

  // The pixels of a text row in a graphics mode.
  std::size_t CellRowBytes() const;

  Screen m_screen;
  ModeGeometry m_geometry;
  const BitmapFont* m_font;
  int m_row = 1;
  int m_column = 1;
  bool m_cursorVisible = false;
  bool m_editing = false;
  std::uint8_t m_attribute = Attribute::Make(7, 0, false);
  int m_textColour = 15;
  std::uint64_t m_scrolls = 0;
  std::uint64_t m_version = 0;
  GraphicsState m_graphics;
  Work m_work;
};

template <class Drawing>
auto Display::Draw(Drawing&& drawing) {
  Surface surface(m_screen.pixels, m_screen.width, m_screen.height);
  struct VersionOnChange {
    const Surface& surface;
    std::uint64_t& version;
    ~VersionOnChange() {
      if (surface.Changed()) ++version;
    }
  } const onChange{surface, m_version};
  return drawing(surface);
}

}  // namespace zef
