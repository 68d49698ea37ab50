#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/screen_mode.h"
#include "console/surface.h"

namespace zef::testing {

// Colours as ASCII art draws them: black, blue, yellow, white and the fighter's grey.
inline char ArtChar(std::uint8_t colour) {
  switch (colour) {
    case 0: return '.';
    case 1: return 'b';
    case 14: return 'Y';
    case 15: return 'W';
    case 27: return '#';
    default: return '?';
  }
}

inline std::uint8_t ArtColour(char c) {
  switch (c) {
    case 'b': return 1;
    case 'Y': return 14;
    case 'W': return 15;
    case '#': return 27;
    default: return 0;
  }
}

// A screen of any size in a graphics mode, every pixel 0.
inline Screen BlankCanvas(int width, int height, ScreenMode mode = ScreenMode::Graphics320x200) {
  Screen screen;
  screen.mode = mode;
  screen.width = width;
  screen.height = height;
  screen.pixels.assign(static_cast<std::size_t>(width * height), 0);
  screen.palette = DefaultPalette();
  return screen;
}

// The text mode's 80 x 25 cells, each a blank in the default colours.
inline Screen EmptyTextScreen() {
  Screen screen;
  screen.mode = ScreenMode::Text80x25;
  screen.cells.assign(80 * 25, Cell{});
  screen.palette = DefaultPalette();
  return screen;
}

// The pixels of `screen`, for the drawing primitives.
inline Surface SurfaceOf(Screen& screen) { return Surface(screen.pixels, screen.width, screen.height); }

// The whole screen of a graphics mode, every pixel 0.
inline Screen BlankScreen(ScreenMode mode) {
  const ModeGeometry geometry = GeometryOf(mode);
  return BlankCanvas(geometry.width, geometry.height, mode);
}

// A screen drawn as rows of ASCII art, all rows of one length.
inline Screen FromArt(const std::vector<std::string>& rows) {
  Screen screen = BlankCanvas(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) screen.PixelAt(x, y) = ArtColour(rows[y][x]);
  }
  return screen;
}

inline std::vector<std::string> ToArt(const Screen& screen) {
  std::vector<std::string> rows;
  for (int y = 0; y < screen.height; ++y) {
    std::string row;
    for (int x = 0; x < screen.width; ++x) row += ArtChar(screen.PixelAt(x, y));
    rows.push_back(row);
  }
  return rows;
}

inline int CountPixels(const Screen& screen, std::uint8_t colour) {
  int count = 0;
  for (const std::uint8_t pixel : screen.pixels) count += pixel == colour ? 1 : 0;
  return count;
}

}  // namespace zef::testing
