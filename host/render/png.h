#pragma once

#include <cstdint>
#include <string>

#include "console/result.h"
#include "console/screen.h"
#include "host/render/frame.h"

namespace zef {

/// Writes an 8-bit indexed PNG of width x height palette indices (row-major from the top left) with all
/// 256 entries of `palette` in its PLTE chunk, each 6-bit level shown as v * 255 / 63.
Result<void> WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* indices,
                             const Palette& palette);

/// Writes an 8-bit RGB PNG of `image`.
Result<void> WriteRgbPng(const std::string& path, const RgbImage& image);

}  // namespace zef
