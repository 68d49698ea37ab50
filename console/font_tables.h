#pragma once

#include <array>
#include <cstdint>

// The glyph rows of the three fonts as tools/fontgen renders them: the 256 glyphs one after another,
// a row from the top for each pixel of the font's height. The program reaches them through FontOf
// (console/font.h).
namespace zef::font {

extern const std::array<std::uint16_t, 256 * 8> k8x8Rows;
extern const std::array<std::uint16_t, 256 * 16> k8x16Rows;
extern const std::array<std::uint16_t, 256 * 16> k9x16Rows;

}  // namespace zef::font
