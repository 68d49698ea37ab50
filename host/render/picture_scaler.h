#pragma once

#include <cstdint>
#include <vector>

#include "host/render/frame.h"
#include "host/render/picture_layout.h"

namespace zef {

// Enlarges a picture of 0x00RRGGBB pixels for the window as the layout says: to whole multiples with the
// nearest pixel, then bilinear the rest of the way. Only pixels next to a source pixel's edge are blended,
// so most of the window is plain copies. Works a row at a time: each source row needed is enlarged across
// once, then each window row is a copy of one such row or a blend of two, in loops the compiler
// vectorises. Can redo just the part of the window that a changed part of the picture covers.
class PictureScaler {
 public:
  // 32-bit pixels with red, green and blue at these bit shifts.
  struct PixelFormat {
    int redShift = 16, greenShift = 8, blueShift = 0;
  };

  // For a `sourceWidth` x `sourceHeight` picture shown at `picture` (its width and height).
  void Prepare(const PictureLayout& layout, int sourceWidth, int sourceHeight);

  // The window pixels, within the picture, that source pixels x0..x1-1, y0..y1-1 have a share in.
  Rect Covered(int x0, int y0, int x1, int y1) const;

  // Draws the window pixels of `area` (in the picture's own coordinates) from `source`, `sourceWidth`
  // pixels a row, into `pixels`, the picture's top left pixel, `pitch` bytes a row.
  void Draw(const std::uint32_t* source, int sourceWidth, const Rect& area, std::uint8_t* pixels, int pitch,
            PixelFormat format);

 private:
  // For each window pixel along one axis: the two source pixels it takes from and the second's share
  // in 256ths. Plus, for each source pixel, the first and last window pixel it has a share in.
  struct Axis {
    std::vector<int> first, second;
    std::vector<int> weight;
    std::vector<int> coverFrom, coverTo;
    void Prepare(int sourceLength, int length, int prescale, bool smooth);
  };

  // Source row `row`, columns of window pixels `x0`..`x1`-1, enlarged across into `out`.
  void Across(const std::uint32_t* row, int x0, int x1, std::uint32_t* out);

  Axis m_x, m_y;
  // The second source pixel's share across, once for each byte of a window pixel; whether any is not 0
  // (at whole multiples across, every window pixel is a copy of one source pixel).
  std::vector<std::uint8_t> m_xByteWeights;
  bool m_blendAcross = false;
  // The two source pixels of each window pixel along a row, picked out before they are blended.
  std::vector<std::uint32_t> m_left, m_right;
  // Two source rows enlarged across, and which rows they are.
  std::vector<std::uint32_t> m_upper, m_lower;
  int m_upperRow = -1, m_lowerRow = -1;
};

}  // namespace zef
