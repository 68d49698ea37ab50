#include <array>

#include "console/screen.h"

namespace zef {

namespace {

using Levels = std::array<std::uint8_t, 5>;

// One block of 24 hues of the default palette, from blue through magenta, red, yellow, green and cyan
// back towards blue, at the levels `l` (low to high).
void AddHueBlock(Palette& palette, std::size_t& next, const Levels& l) {
  const std::uint8_t lo = l[0], hi = l[4];
  auto add = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) { palette[next++] = {r, g, b}; };
  for (int i = 0; i < 4; ++i) add(l[static_cast<std::size_t>(i)], lo, hi);        // blue to magenta
  for (int i = 4; i > 0; --i) add(hi, lo, l[static_cast<std::size_t>(i)]);        // magenta to red
  for (int i = 0; i < 4; ++i) add(hi, l[static_cast<std::size_t>(i)], lo);        // red to yellow
  for (int i = 4; i > 0; --i) add(l[static_cast<std::size_t>(i)], hi, lo);        // yellow to green
  for (int i = 0; i < 4; ++i) add(lo, hi, l[static_cast<std::size_t>(i)]);        // green to cyan
  for (int i = 4; i > 0; --i) add(lo, l[static_cast<std::size_t>(i)], hi);        // cyan to blue
}

Palette MakeDefaultPalette() {
  Palette p{};
  // The 16 colours of the EGA and the text mode.
  const std::array<Rgb6, 16> text = {{{0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42},
                                      {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
                                      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
  std::size_t next = 0;
  for (const Rgb6& c : text) p[next++] = c;
  // A ramp of 16 greys.
  for (std::uint8_t g : {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63}) p[next++] = {g, g, g};
  // Nine hue blocks: three values (bright, medium, dark), each at three saturations.
  const std::array<Levels, 9> blocks = {{{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                         {0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                         {0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}}};
  for (const Levels& l : blocks) AddHueBlock(p, next, l);
  // The last eight entries are black.
  return p;
}

}  // namespace

const Palette& DefaultPalette() {
  static const Palette palette = MakeDefaultPalette();
  return palette;
}

}  // namespace zef
