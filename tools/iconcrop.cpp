// Cuts a square icon out of a headless snap: the box around everything that is not the background
// (the colour of the top left pixel), centred in a square of the requested size. A picture that fits is
// copied pixel for pixel, so the logo's one-pixel lines stay sharp; a larger one is shrunk by averaging.
//
//   iconcrop IN.png SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row after row

  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool Read(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "iconcrop: %s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "iconcrop: %s: %s\n", path, image.message);
    return false;
  }
  return true;
}

bool Write(const char* path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path, 0, picture.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "iconcrop: %s: %s\n", path, image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: iconcrop IN.png SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "iconcrop: the size must be from 1 to 1024, not '%s'\n", argv[2]);
    return 2;
  }
  Picture in;
  if (!Read(argv[1], in)) return 1;

  const std::uint8_t* background = in.At(0, 0);
  auto isBackground = [&](int x, int y) { return std::equal(background, background + 3, in.At(x, y)); };
  int left = in.width, right = -1, top = in.height, bottom = -1;
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      if (isBackground(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) {
    std::fprintf(stderr, "iconcrop: %s shows nothing but its background\n", argv[1]);
    return 1;
  }

  // The square of the source that becomes the icon, centred on the box; outside the picture it is background.
  const int side = std::max({right - left + 1, bottom - top + 1, size});
  const int originX = (left + right + 1 - side) / 2;
  const int originY = (top + bottom + 1 - side) / 2;
  auto source = [&](int x, int y, int channel) -> int {
    x += originX;
    y += originY;
    if (x < 0 || y < 0 || x >= in.width || y >= in.height) return background[channel];
    return in.At(x, y)[channel];
  };

  Picture out;
  out.width = out.height = size;
  out.rgb.resize(static_cast<std::size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The source pixels that fall in this icon pixel, averaged; one pixel when side equals size.
      const int x0 = x * side / size, x1 = std::max(x0 + 1, (x + 1) * side / size);
      const int y0 = y * side / size, y1 = std::max(y0 + 1, (y + 1) * side / size);
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) sum += source(sx, sy, channel);
        const int count = (x1 - x0) * (y1 - y0);
        out.rgb[(static_cast<std::size_t>(y) * size + x) * 3 + channel] =
            static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return Write(argv[3], out) ? 0 : 1;
}
