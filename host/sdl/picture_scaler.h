#pragma once

#include <cstdint>
#include <vector>

#include "host/render/frame.h"
#include "host/sdl/picture_layout.h"

namespace zef {

// Enlarges a picture for the window as the layout says: to whole multiples with the nearest pixel, then
// bilinear the rest of the way. Only pixels next to a source pixel's edge are blended, so most of the
// window is plain copies. Can redo just the part of the window that a changed part of the picture covers.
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

  // Draws the window pixels of `area` (in the picture's own coordinates) from `source` into `pixels`,
  // the picture's top left pixel, `pitch` bytes a row.
  void Draw(const RgbImage& source, const Rect& area, std::uint8_t* pixels, int pitch, PixelFormat format) const;

 private:
  // For each window pixel along one axis: the two source pixels it takes from and the second's share
  // in 256ths. Plus, for each source pixel, the first and last window pixel it has a share in.
  struct Axis {
    std::vector<int> first, second;
    std::vector<int> weight;
    std::vector<int> coverFrom, coverTo;
    void Prepare(int sourceLength, int length, int prescale, bool smooth);
  };

  Axis m_x, m_y;
};

}  // namespace zef
