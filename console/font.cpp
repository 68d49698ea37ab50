#include "console/font.h"

#include "console/font_tables.h"

namespace zef {

namespace {

constexpr BitmapFont k8x8(8, 8, font::k8x8);
constexpr BitmapFont k8x16(8, 16, font::k8x16);
constexpr BitmapFont k9x16(9, 16, font::k9x16);

}  // namespace

const BitmapFont& FontOf(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Text80x25: return k9x16;
    case ScreenMode::Graphics640x480: return k8x16;
    case ScreenMode::Graphics320x200: return k8x8;
  }
  return k9x16;
}

}  // namespace zef
