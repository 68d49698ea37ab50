#pragma once

namespace zef {

enum class ScreenMode { Text80x25, Graphics640x480, Graphics320x200 };

const char* ScreenModeName(ScreenMode mode);

// The geometry of a mode's text grid and pixels; the size of a cell is that of the mode's font.
struct ModeGeometry {
  int columns;
  int rows;
  int width;        // pixels; 0 in the text mode
  int height;
  int maxColour;    // highest text/drawing colour (the text mode's foreground: 31)
};

ModeGeometry GeometryOf(ScreenMode mode);

}  // namespace zef
