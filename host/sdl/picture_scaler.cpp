/*
 * Resamples an RGB picture to its size in the window from tables worked out beforehand. Prepare
 * fills one Axis for columns and one for rows, Covered turns a changed source area into the window
 * pixels to redo, and Draw computes those pixels. Prepare must run again when the layout or source
 * size changes, since the stored positions index the source directly.
 */
#include "host/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>

namespace zef {

void PictureScaler::Axis::Prepare(int sourceLength, int length, int prescale, bool smooth) {
  first.assign(static_cast<std::size_t>(length), 0);
  second.assign(static_cast<std::size_t>(length), 0);
  weight.assign(static_cast<std::size_t>(length), 0);
  // Each span starts empty, its start past the end and its end at -1, so that min and max work
  // from the first pixel on. A source pixel that no window pixel uses stays that way.
  coverFrom.assign(static_cast<std::size_t>(sourceLength), length);
  coverTo.assign(static_cast<std::size_t>(sourceLength), -1);
  const int prescaled = sourceLength * prescale;
  for (int o = 0; o < length; ++o) {
    int a = 0, b = 0, w = 0;
    if (smooth) {
      // Bilinear over the nearest-neighbour enlargement, sampled at the window pixel's centre.
      const double p = (o + 0.5) * prescaled / length - 0.5;
      // With 320 source pixels, prescale 2 and 800 window pixels, o = 2 gives p = 1.5, between
      // enlarged pixels 1 and 2. Those belong to source pixels 0 and 1, so w is 128. For o = 1, p
      // is 0.7 and both neighbours belong to source pixel 0: a plain copy.
      const int i0 = std::clamp(static_cast<int>(std::floor(p)), 0, prescaled - 1);
      const int i1 = std::min(i0 + 1, prescaled - 1);
      a = i0 / prescale;
      b = i1 / prescale;
      w = a == b ? 0 : std::clamp(static_cast<int>(std::lround((p - i0) * 256.0)), 0, 256);
      // After this line and the next, weight 0 means both positions are equal, which Draw's plain
      // copy relies on, and stored weights stay within 0 to 255.
      if (w == 0) b = a;
      if (w == 256) a = b, w = 0;
    } else {
      a = b = std::min(sourceLength - 1, static_cast<int>(static_cast<long>(o) * sourceLength / length));
    }
    const auto at = static_cast<std::size_t>(o);
    first[at] = a;
    second[at] = b;
    weight[at] = w;
    for (int s : {a, b}) {
      coverFrom[static_cast<std::size_t>(s)] = std::min(coverFrom[static_cast<std::size_t>(s)], o);
      coverTo[static_cast<std::size_t>(s)] = std::max(coverTo[static_cast<std::size_t>(s)], o);
    }
  }
}

void PictureScaler::Prepare(const PictureLayout& layout, int sourceWidth, int sourceHeight) {
  m_x.Prepare(sourceWidth, layout.picture.w, layout.prescaleX, layout.smooth);
  m_y.Prepare(sourceHeight, layout.picture.h, layout.prescaleY, layout.smooth);
}

Rect PictureScaler::Covered(int x0, int y0, int x1, int y1) const {
  auto span = [](const Axis& axis, int from, int to, int& start, int& end) {
    const int n = static_cast<int>(axis.coverFrom.size());
    from = std::clamp(from, 0, n);
    to = std::clamp(to, 0, n);
    start = static_cast<int>(axis.first.size());
    end = -1;
    for (int s = from; s < to; ++s) {
      start = std::min(start, axis.coverFrom[static_cast<std::size_t>(s)]);
      end = std::max(end, axis.coverTo[static_cast<std::size_t>(s)]);
    }
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  span(m_x, x0, x1, left, right);
  span(m_y, y0, y1, top, bottom);
  if (right < left || bottom < top) return {};
  // Both ends are inclusive, hence the + 1. Scaled from 320 to 800 as above, source column 1 has a
  // share in window columns 2 to 5: left 2, width 4.
  return {left, top, right - left + 1, bottom - top + 1};
}

void PictureScaler::Draw(const RgbImage& source, const Rect& area, std::uint8_t* pixels, int pitch,
                         PixelFormat format) const {
  const int width = source.width;
  const std::uint8_t* rgb = source.rgb.data();
  auto pack = [&](int r, int g, int b) {
    return (static_cast<std::uint32_t>(r) << format.redShift) | (static_cast<std::uint32_t>(g) << format.greenShift) |
           (static_cast<std::uint32_t>(b) << format.blueShift);
  };
  const int xEnd = std::min(area.x + area.w, static_cast<int>(m_x.first.size()));
  const int yEnd = std::min(area.y + area.h, static_cast<int>(m_y.first.size()));
  for (int y = std::max(0, area.y); y < yEnd; ++y) {
    const auto yi = static_cast<std::size_t>(y);
    const std::uint8_t* rowA = rgb + static_cast<std::size_t>(m_y.first[yi]) * static_cast<std::size_t>(width) * 3;
    const std::uint8_t* rowB = rgb + static_cast<std::size_t>(m_y.second[yi]) * static_cast<std::size_t>(width) * 3;
    const int wy = m_y.weight[yi];
    // pixels is the picture's corner, not the area's, so x and y count from there. The pitch is in
    // bytes and has to be added before the cast.
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = std::max(0, area.x); x < xEnd; ++x) {
      const auto xi = static_cast<std::size_t>(x);
      const std::uint8_t* a = rowA + static_cast<std::size_t>(m_x.first[xi]) * 3;
      const int wx = m_x.weight[xi];
      if (wx == 0 && wy == 0) {
        out[x] = pack(a[0], a[1], a[2]);
        continue;
      }
      const std::uint8_t* b = rowA + static_cast<std::size_t>(m_x.second[xi]) * 3;
      const std::uint8_t* c = rowB + static_cast<std::size_t>(m_x.first[xi]) * 3;
      const std::uint8_t* d = rowB + static_cast<std::size_t>(m_x.second[xi]) * 3;
      int channel[3];
      for (int k = 0; k < 3; ++k) {
        const int top = a[k] * (256 - wx) + b[k] * wx;
        const int bottom = c[k] * (256 - wx) + d[k] * wx;
        // Each axis's weights sum to 256, so the total is 65536 times too large, and 1 << 15
        // rounds the shift. Midway between 0 and 255 with wy 0, 32640 * 256 + 32768 comes out as
        // 128.
        channel[k] = (top * (256 - wy) + bottom * wy + (1 << 15)) >> 16;
      }
      out[x] = pack(channel[0], channel[1], channel[2]);
    }
  }
}

}  // namespace zef
