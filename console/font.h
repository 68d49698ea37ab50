#pragma once

#include <array>
#include <cstdint>

namespace zef::font {

// The code page 437 fonts of the VGA, rendered at build time from the PC ROM font outlines of
// Debian's fonts-pc. Each glyph is a list of rows from the top; in a row the most significant of the
// glyph's width bits is the leftmost pixel.

// 8 x 8: the graphics mode 320 x 200 (bit 7 is the left pixel).
extern const std::array<std::array<std::uint8_t, 8>, 256> k8x8;
// 8 x 16: the graphics mode 640 x 480 (bit 7 is the left pixel).
extern const std::array<std::array<std::uint8_t, 16>, 256> k8x16;
// 9 x 16: the text mode as the VGA shows it, 720 x 400 (bit 8 is the left pixel). The ninth column
// repeats the eighth for the line-drawing characters C0-DF, so their lines join, and is blank otherwise.
extern const std::array<std::array<std::uint16_t, 16>, 256> k9x16;

}  // namespace zef::font
