#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen_mode.h"

namespace zef {

// A colour of the VGA palette in the DAC's 6-bit levels (0-63).
struct Rgb6 {
  std::uint8_t r, g, b;
  bool operator==(const Rgb6&) const = default;
};
using Palette = std::array<Rgb6, 256>;

// A 6-bit DAC level as the monitor shows it on an 8-bit scale.
constexpr std::uint8_t Level8(std::uint8_t level6) { return static_cast<std::uint8_t>(level6 * 255 / 63); }

// The VGA's default 256-colour palette: the 16 text colours, a grey ramp, then hue and value ramps.
const Palette& DefaultPalette();

// A text-mode attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
struct Attribute {
  static constexpr std::uint8_t Make(int foreground, int background, bool blink) {
    return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | (blink ? 0x80 : 0));
  }
  static constexpr int Foreground(std::uint8_t a) { return a & 15; }
  static constexpr int Background(std::uint8_t a) { return (a >> 4) & 7; }
  static constexpr bool Blink(std::uint8_t a) { return (a & 0x80) != 0; }
};

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = Attribute::Make(7, 0, false);
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, HalfBlock };

// What the monitor shows: everything a host needs to draw one frame.
struct Screen {
  ScreenMode mode = ScreenMode::Text80x25;
  // Text mode: 80 x 25 cells, row-major from the top left. Empty in the graphics modes.
  std::vector<Cell> cells;
  // Graphics modes: width x height palette indices, row-major from the top left. Empty in the text mode.
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  Palette palette{};
  std::uint8_t border = 0;  // the overscan colour, a palette index
  // The text cursor as the monitor shows it (1-based row and column).
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorShown = false;
  CursorShape cursorShape = CursorShape::Underline;
  std::uint8_t cursorColour = 7;  // graphics modes: the text colour the cursor is drawn in

  Cell& CellAt(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * 80 + (column - 1))]; }
  const Cell& CellAt(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * 80 + (column - 1))];
  }
  std::uint8_t& PixelAt(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  std::uint8_t PixelAt(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

}  // namespace zef
