#pragma once

#include <string>

#include "console/screen.h"

namespace zef::testing {

// The characters a player reads at `row`, from `column`, `length` cells long (code page 437 bytes).
// In a graphics mode each cell is read back from its pixels: a cell whose lit pixels form a glyph of
// the mode's font in one colour reads as that character, a black cell as a blank, anything else as '?'.
std::string TextAt(const Screen& screen, int row, int column, int length);
// A whole row of the text grid.
std::string RowText(const Screen& screen, int row);
// The colour a graphics cell's glyph is drawn in (0 for a blank cell), or the text cell's foreground.
int ColourAt(const Screen& screen, int row, int column);

}  // namespace zef::testing
