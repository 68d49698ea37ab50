/*
 * Paints a screen once with a new ScreenPainter and unpacks its 32-bit pixels into packed RGB
 * bytes.
 */
#include "host/render/frame.h"

#include <cstddef>

#include "host/render/screen_painter.h"

namespace zef {

RgbImage RenderScreen(const Screen& screen, const BlinkPhases& phases) {
  ScreenPainter painter;
  painter.Paint(screen, phases);
  RgbImage image;
  image.width = painter.Width();
  image.height = painter.Height();
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  image.rgb.resize(count * 3);
  const std::uint32_t* pixels = painter.Pixels();
  for (std::size_t i = 0; i < count; ++i) {
    // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x00AA5500 becomes AA, 55, 00.
    image.rgb[i * 3] = static_cast<std::uint8_t>(pixels[i] >> 16);
    image.rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    image.rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  return image;
}

}  // namespace zef
