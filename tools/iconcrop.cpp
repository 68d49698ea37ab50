// Cuts a square icon out of a headless snap: the box around everything that is not the background
// (the colour of the top left pixel), centred in a square of the requested size, standing in a room of
// ROOM pixels square in its middle (the whole icon unless given). A picture that fits the room is
// enlarged by the largest whole multiple that fits, each pixel a square of pixels, so the logo's
// one-pixel lines stay sharp; one that fits once is copied pixel for pixel. A larger one is shrunk into
// the room less a one-pixel frame of background, each icon pixel the brightest of the pixels it covers:
// an average would fade one-pixel lines into the background.
//
// An OUT.svg is the same square as the PNG of that size, scalable: a background rectangle and one
// rectangle for each run of other pixels, so it shows exactly what the snap shows. Only a picture that
// fits can be written so.
//
//   iconcrop IN.png SIZE OUT.png|OUT.svg [ROOM]
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/render/frame.h"
#include "host/render/png.h"

namespace {

using Picture = zef::RgbImage;

const std::uint8_t* At(const Picture& picture, int x, int y) {
  return &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
}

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
  const zef::Result<void> written = zef::WriteRgbPng(path, picture);
  if (!written) std::fprintf(stderr, "iconcrop: %s\n", written.Error().c_str());
  return static_cast<bool>(written);
}

// One rectangle for each run of non-background pixels, runs of the same columns and colour in
// consecutive rows joined into one.
bool WriteSvg(const char* path, const Picture& picture) {
  struct Rect {
    int x, y, width, height;
    const std::uint8_t* colour;
  };
  auto same = [](const std::uint8_t* a, const std::uint8_t* b) { return std::equal(a, a + 3, b); };
  const std::uint8_t* background = At(picture, 0, 0);
  std::vector<Rect> done, open;
  for (int y = 0; y < picture.height; ++y) {
    std::vector<Rect> row;
    for (int x = 0; x < picture.width;) {
      const std::uint8_t* colour = At(picture, x, y);
      int end = x + 1;
      while (end < picture.width && same(At(picture, end, y), colour)) ++end;
      if (!same(colour, background)) row.push_back({x, y, end - x, 1, colour});
      x = end;
    }
    for (const Rect& above : open) {
      const auto below = std::find_if(row.begin(), row.end(), [&](const Rect& r) {
        return r.x == above.x && r.width == above.width && same(r.colour, above.colour);
      });
      if (below == row.end()) {
        done.push_back(above);
      } else {
        below->y = above.y;
        below->height = above.height + 1;
      }
    }
    open = row;
  }
  done.insert(done.end(), open.begin(), open.end());

  auto hex = [](const std::uint8_t* colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour[0], colour[1], colour[2]);
    return std::string(text);
  };
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width << "\" height=\"" << picture.height
      << "\" viewBox=\"0 0 " << picture.width << " " << picture.height << "\" shape-rendering=\"crispEdges\">\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << picture.width << "\" height=\"" << picture.height << "\" fill=\""
      << hex(background) << "\"/>\n";
  for (const Rect& r : done) {
    out << "<rect x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.width << "\" height=\"" << r.height
        << "\" fill=\"" << hex(r.colour) << "\"/>\n";
  }
  out << "</svg>\n";
  if (!out.flush()) {
    std::fprintf(stderr, "iconcrop: cannot write %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: iconcrop IN.png SIZE OUT.png|OUT.svg [ROOM]\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "iconcrop: the size must be from 1 to 1024, not '%s'\n", argv[2]);
    return 2;
  }
  const int room = argc == 5 ? std::atoi(argv[4]) : size;
  if (room < 1 || room > size) {
    std::fprintf(stderr, "iconcrop: the room must be from 1 to the size, not '%s'\n", argv[4]);
    return 2;
  }
  Picture in;
  if (!Read(argv[1], in)) return 1;

  const std::uint8_t* background = At(in, 0, 0);
  auto isBackground = [&](int x, int y) { return std::equal(background, background + 3, At(in, x, y)); };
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

  // The square of the source that becomes the icon, centred on the box; outside the picture it is
  // background. One that fits the room is shown `times` pixels a pixel; a shrunk one fills the room less
  // its frame.
  const int box = std::max(right - left + 1, bottom - top + 1);
  const bool shrunk = box > room;
  const int times = shrunk ? 1 : room / box;
  const int side = shrunk ? box : size / times;
  const int inner = shrunk ? room - 2 : side * times;
  const int frame = (size - inner) / 2;
  const int originX = (left + right + 1 - side) / 2;
  const int originY = (top + bottom + 1 - side) / 2;
  auto source = [&](int x, int y, int channel) -> int {
    x += originX;
    y += originY;
    if (x < 0 || y < 0 || x >= in.width || y >= in.height) return background[channel];
    return At(in, x, y)[channel];
  };

  const std::string outPath = argv[3];
  const bool svg = outPath.ends_with(".svg");
  if (svg && shrunk) {
    std::fprintf(stderr, "iconcrop: %s does not fit %d x %d, so it cannot be written as an SVG\n", argv[1], room, room);
    return 2;
  }
  Picture out;
  out.width = out.height = size;
  out.rgb.assign(static_cast<std::size_t>(size) * size * 3, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* pixel = &out.rgb[(static_cast<std::size_t>(y) * size + x) * 3];
      const int ix = x - frame, iy = y - frame;
      if (ix < 0 || iy < 0 || ix >= inner || iy >= inner) {
        std::copy(background, background + 3, pixel);
        continue;
      }
      // The source pixels that fall in this icon pixel; one pixel when the picture fits.
      const int x0 = ix * side / inner, x1 = std::max(x0 + 1, (ix + 1) * side / inner);
      const int y0 = iy * side / inner, y1 = std::max(y0 + 1, (iy + 1) * side / inner);
      for (int channel = 0; channel < 3; ++channel) {
        int brightest = 0;
        for (int sy = y0; sy < y1; ++sy)
          for (int sx = x0; sx < x1; ++sx) brightest = std::max(brightest, source(sx, sy, channel));
        pixel[channel] = static_cast<std::uint8_t>(brightest);
      }
    }
  }
  const bool written = svg ? WriteSvg(argv[3], out) : Write(argv[3], out);
  return written ? 0 : 1;
}
