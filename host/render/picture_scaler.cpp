/*
 * Enlarges a picture through tables made in advance: for each window column and row, two source
 * pixels and a blend weight. Covered and Draw read those tables, so Prepare must run first, and
 * again when the layout or the source size changes. Draw goes down the window rows, has Across
 * enlarge the source rows it needs into two row buffers, and copies or blends these into the
 * window. Coordinates count from the picture's top left, not the window's.
 */
#include "host/render/picture_scaler.h"

#include <algorithm>
#include <cmath>

namespace zef {

// Two source pixels over three window pixels without prescale sample at -0.17, 0.5 and 1.17: the
// first and last become copies of source pixels 0 and 1, the middle one blends both with weight
// 128.
void PictureScaler::Axis::Prepare(int sourceLength, int length, int prescale, bool smooth) {
  first.assign(static_cast<std::size_t>(length), 0);
  second.assign(static_cast<std::size_t>(length), 0);
  weight.assign(static_cast<std::size_t>(length), 0);
  // These starting values make an empty range, which stays for a source pixel that no window pixel
  // takes from.
  coverFrom.assign(static_cast<std::size_t>(sourceLength), length);
  coverTo.assign(static_cast<std::size_t>(sourceLength), -1);
  const int prescaled = sourceLength * prescale;
  for (int o = 0; o < length; ++o) {
    int a = 0, b = 0, w = 0;
    if (smooth) {
      // Bilinear over the nearest-neighbour enlargement, sampled at the window pixel's centre.
      const double p = (o + 0.5) * prescaled / length - 0.5;
      const int i0 = std::clamp(static_cast<int>(std::floor(p)), 0, prescaled - 1);
      const int i1 = std::min(i0 + 1, prescaled - 1);
      a = i0 / prescale;
      b = i1 / prescale;
      // When both neighbours lie in the same enlarged source pixel there is nothing to blend. The
      // clamp takes care of the first window pixels, whose centre can fall before the first
      // sample.
      w = a == b ? 0 : std::clamp(static_cast<int>(std::lround((p - i0) * 256.0)), 0, 256);
      // A pixel without a share must not count as covered, so a plain copy names the same source
      // pixel twice.
      if (w == 0) b = a;
      // 256 would not fit the byte weights; a full share of the second pixel is a copy of it.
      if (w == 256) a = b, w = 0;
    } else {
      // With 320 pixels shown at 640, window pixel 5 takes source pixel 5 x 320 / 640 = 2.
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
  // BlendEach works on bytes, so the weight of a pixel is repeated for its four bytes.
  m_xByteWeights.resize(m_x.weight.size() * 4);
  for (std::size_t x = 0; x < m_x.weight.size(); ++x) {
    std::fill_n(m_xByteWeights.begin() + static_cast<std::ptrdiff_t>(4 * x), 4,
                static_cast<std::uint8_t>(m_x.weight[x]));
  }
  m_blendAcross = std::any_of(m_x.weight.begin(), m_x.weight.end(), [](int w) { return w != 0; });
}

Rect PictureScaler::Covered(int x0, int y0, int x1, int y1) const {
  auto span = [](const Axis& axis, int from, int to, int& start, int& end) {
    const int n = static_cast<int>(axis.coverFrom.size());
    from = std::clamp(from, 0, n);
    to = std::clamp(to, 0, n);
    // Start beyond the end and end before the start: if no source pixel in the range is used,
    // right stays less than left and the result is an empty rectangle.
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
  return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// Rows are blended a byte at a time: red, green and blue each blend on their own, and the top byte of a
// 0x00RRGGBB pixel stays 0. Blocks of a fixed size are what the compiler makes vector code of at -O2.
constexpr int kBlockBytes = 32;

// (x x (256 - u) + y x u + 128) / 256 in 16-bit arithmetic: (255 x 256 + 128) still fits.
inline std::uint8_t Mix(std::uint8_t x, std::uint8_t y, std::uint16_t u) {
  // The 128 rounds to nearest, and a weight of 0 gives x back unchanged: (256 x + 128) >> 8 is x.
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(x * (256 - u) + y * u + 128) >> 8);
}

// Two rows blended with one weight for all their pixels.
void BlendRows(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, std::uint16_t u,
               std::uint8_t* __restrict out, int bytes) {
  int i = 0;
  for (; i + kBlockBytes <= bytes; i += kBlockBytes) {
    for (int k = 0; k < kBlockBytes; ++k) out[i + k] = Mix(a[i + k], b[i + k], u);
  }
  // The bytes after the last full block: 100 bytes make three blocks and leave 4.
  for (; i < bytes; ++i) out[i] = Mix(a[i], b[i], u);
}

// Two rows blended with a weight for each byte.
void BlendEach(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, const std::uint8_t* __restrict u,
               std::uint8_t* __restrict out, int bytes) {
  int i = 0;
  for (; i + kBlockBytes <= bytes; i += kBlockBytes) {
    for (int k = 0; k < kBlockBytes; ++k) out[i + k] = Mix(a[i + k], b[i + k], u[i + k]);
  }
  for (; i < bytes; ++i) out[i] = Mix(a[i], b[i], u[i]);
}

// Viewing pixels as bytes works in either byte order, because the four bytes of a pixel share one
// weight.
const std::uint8_t* Bytes(const std::uint32_t* pixels) { return reinterpret_cast<const std::uint8_t*>(pixels); }
std::uint8_t* Bytes(std::uint32_t* pixels) { return reinterpret_cast<std::uint8_t*>(pixels); }

}  // namespace

// `out` is indexed by window column, so `x0` is not its start, and entries outside x0..x1-1 keep
// whatever they held.
void PictureScaler::Across(const std::uint32_t* row, int x0, int x1, std::uint32_t* out) {
  const int* first = m_x.first.data();
  if (!m_blendAcross) {
    for (int x = x0; x < x1; ++x) out[x] = row[first[x]];
    return;
  }
  const int* second = m_x.second.data();
  std::uint32_t* left = m_left.data();
  std::uint32_t* right = m_right.data();
  for (int x = x0; x < x1; ++x) {
    left[x] = row[first[x]];
    right[x] = row[second[x]];
  }
  BlendEach(Bytes(left + x0), Bytes(right + x0), m_xByteWeights.data() + 4 * static_cast<std::ptrdiff_t>(x0),
            Bytes(out + x0), 4 * (x1 - x0));
}

void PictureScaler::Draw(const std::uint32_t* source, int sourceWidth, const Rect& area, std::uint8_t* pixels,
                         int pitch, PixelFormat format) {
  const int width = static_cast<int>(m_x.first.size());
  const int x0 = std::max(0, area.x), x1 = std::min(area.x + area.w, width);
  const int yEnd = std::min(area.y + area.h, static_cast<int>(m_y.first.size()));
  if (x0 >= x1) return;
  for (std::vector<std::uint32_t>* row : {&m_upper, &m_lower, &m_left, &m_right}) {
    row->resize(static_cast<std::size_t>(width));
  }
  // Rows held from an earlier call are forgotten: the source may have changed since, and they were
  // filled for that call's columns only.
  m_upperRow = m_lowerRow = -1;
  const bool plain = format.redShift == 16 && format.greenShift == 8 && format.blueShift == 0;
  auto across = [&](int row, std::vector<std::uint32_t>& into, int& held) {
    if (held == row) return;
    Across(source + static_cast<std::ptrdiff_t>(row) * sourceWidth, x0, x1, into.data());
    held = row;
  };
  for (int y = std::max(0, area.y); y < yEnd; ++y) {
    const auto yi = static_cast<std::size_t>(y);
    const int a = m_y.first[yi], b = m_y.second[yi];
    const auto wy = static_cast<std::uint16_t>(m_y.weight[yi]);
    // The lower row of one window row is often the upper row of the next.
    if (m_lowerRow == a) {
      // The row numbers swap along with the buffers. Row `a` is then already in place, and the old
      // upper buffer is free for the next lower row.
      std::swap(m_upper, m_lower);
      std::swap(m_upperRow, m_lowerRow);
    }
    across(a, m_upper, m_upperRow);
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint32_t* upper = m_upper.data();
    // A weight of 0 needs no second row, so the lower buffer keeps what it holds.
    if (wy == 0) {
      std::copy(upper + x0, upper + x1, out + x0);
    } else {
      across(b, m_lower, m_lowerRow);
      BlendRows(Bytes(upper + x0), Bytes(m_lower.data() + x0), wy, Bytes(out + x0), 4 * (x1 - x0));
    }
    if (plain) continue;
    // Blending is done in 0x00RRGGBB, and each finished pixel is then repacked in place, once.
    // With shifts 0, 8 and 16, 0x00112233 becomes 0x00332211.
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = out[x];
      out[x] = (((p >> 16) & 0xFFu) << format.redShift) | (((p >> 8) & 0xFFu) << format.greenShift) |
               ((p & 0xFFu) << format.blueShift);
    }
  }
}

}  // namespace zef
