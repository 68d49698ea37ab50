/*
 * Maps each screen mode to its name and its geometry through one switch apiece, so a new mode
 * needs a case in both.
 */
#include "console/screen_mode.h"

namespace zef {

const char* ScreenModeName(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Text80x25: return "Text80x25";
    case ScreenMode::Graphics640x480: return "Graphics640x480";
    case ScreenMode::Graphics320x200: return "Graphics320x200";
  }
  return "?";
}

ModeGeometry GeometryOf(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Text80x25: return {80, 25, 0, 0, 31};
    case ScreenMode::Graphics640x480: return {80, 30, 640, 480, 15};
    case ScreenMode::Graphics320x200: return {40, 25, 320, 200, 255};
  }
  // A value outside the enumerators gets the text mode's geometry.
  return {80, 25, 0, 0, 31};
}

}  // namespace zef
