#include "host/render/png.h"

#include <png.h>

#include <array>
#include <cstddef>
#include <limits>

namespace zef {

namespace {

Failure Fail(const std::string& path, const std::string& why) { return {path + ": " + why}; }

// The PNG's sides are 31-bit numbers; the rows must also fit the library's stride.
bool SizeOk(int width, int height, int bytesPerPixel) {
  return width > 0 && height > 0 && width <= std::numeric_limits<png_int_32>::max() / bytesPerPixel;
}

// libpng's simplified interface: it keeps its own error recovery, so nothing here longjmps.
Result<void> Write(const std::string& path, png_image& image, const void* pixels, const void* colourMap) {
  const int written = png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colourMap);
  const std::string message = image.message;
  png_image_free(&image);
  if (written == 0) return Fail(path, message.empty() ? "cannot be written as PNG" : message);
  return {};
}

}  // namespace

Result<void> WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* indices,
                             const Palette& palette) {
  if (indices == nullptr) return Fail(path, "no pixels to write");
  if (!SizeOk(width, height, 1)) {
    return Fail(path, "bad picture size " + std::to_string(width) + " x " + std::to_string(height));
  }
  std::array<std::uint8_t, 256 * 3> colourMap{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colourMap[i * 3] = Level8(palette[i].r);
    colourMap[i * 3 + 1] = Level8(palette[i].g);
    colourMap[i * 3 + 2] = Level8(palette[i].b);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  return Write(path, image, indices, colourMap.data());
}

Result<void> WriteRgbPng(const std::string& path, const RgbImage& picture) {
  if (!SizeOk(picture.width, picture.height, 3)) {
    return Fail(path, "bad picture size " + std::to_string(picture.width) + " x " + std::to_string(picture.height));
  }
  const std::size_t bytes =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
  if (picture.rgb.size() != bytes) {
    return Fail(path, "holds " + std::to_string(picture.rgb.size()) + " bytes, not " + std::to_string(bytes));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // No row filters and light compression: five times faster on a 720 x 400 text screen, which every
  // headless run with --out writes, for a file of a few kilobytes instead of one.
  image.flags = PNG_IMAGE_FLAG_FAST;
  return Write(path, image, picture.rgb.data(), nullptr);
}

}  // namespace zef
