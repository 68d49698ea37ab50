/*
 * Works out where the picture and its overscan go in a window and how far each source pixel is
 * enlarged. LayOutPicture either fills the window at 4:3 through Smooth or searches whole
 * multiples, and goes back to Smooth when not even the unscaled picture fits. Both ways end in
 * Centred, so the frame is the picture plus an equal margin on all sides.
 */
#include "host/render/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zef {

namespace {

// The overscan: 8 lines of 480 at the top and bottom, 8 pixels of 640 at each side, the same in
// window pixels once the picture is 4:3.
int Overscan(int pictureHeight) { return (pictureHeight + 30) / 60; }

PictureLayout Centred(int width, int height, int pictureWidth, int pictureHeight, int margin) {
  PictureLayout layout;
  layout.frame.w = pictureWidth + 2 * margin;
  layout.frame.h = pictureHeight + 2 * margin;
  // When the spare width or height is odd, the extra pixel falls to the right or the bottom.
  layout.frame.x = (width - layout.frame.w) / 2;
  layout.frame.y = (height - layout.frame.h) / 2;
  layout.picture = {layout.frame.x + margin, layout.frame.y + margin, pictureWidth, pictureHeight};
  return layout;
}

PictureLayout Smooth(int width, int height, int sourceWidth, int sourceHeight) {
  // The frame is the picture plus 1/60 of its height on every side: 41/30 of it wide, 31/30 high.
  int pictureHeight = std::max(1, std::min(height * 30 / 31, width * 30 / 41));
  // Rounds h x 4/3 to the nearest pixel: 2 lines give 3 pixels, 464 give 619.
  auto widthOf = [](int h) { return std::max(1, (h * 4 + 1) / 3); };
  // The estimate ignores the rounding of width and margin, so the height shrinks until the rounded
  // sizes fit. A 640 x 480 window gives 619 x 464 with margins of 8.
  while (pictureHeight > 1 && (widthOf(pictureHeight) + 2 * Overscan(pictureHeight) > width ||
                               pictureHeight + 2 * Overscan(pictureHeight) > height)) {
    --pictureHeight;
  }
  const int pictureWidth = widthOf(pictureHeight);
  PictureLayout layout = Centred(width, height, pictureWidth, pictureHeight, Overscan(pictureHeight));
  // The whole part of the enlargement: 320 x 200 shown at 619 x 464 is prescaled by 1 across and 2
  // down, and the smooth pass does the rest.
  layout.prescaleX = std::max(1, pictureWidth / sourceWidth);
  layout.prescaleY = std::max(1, pictureHeight / sourceHeight);
  layout.smooth = sourceWidth * layout.prescaleX != pictureWidth || sourceHeight * layout.prescaleY != pictureHeight;
  return layout;
}

}  // namespace

PictureLayout LayOutPicture(int width, int height, int sourceWidth, int sourceHeight, bool wholeMultiples) {
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return {};
  if (!wholeMultiples) return Smooth(width, height, sourceWidth, sourceHeight);

  // The biggest picture whose shape is within 5% of 4:3, else within 20%, else 40%, else the nearest.
  struct Candidate {
    int x = 0, y = 0;
    double error = 0;
    long area = 0;
  };
  std::vector<Candidate> fitting;
  for (int x = 1; x <= 16; ++x) {
    for (int y = 1; y <= 16; ++y) {
      const int w = sourceWidth * x, h = sourceHeight * y;
      // A picture flatter than 4:3 gets the margin of a 4:3 picture of its width: 640 x 400 counts
      // as 480 high, so 8.
      const int margin = Overscan(std::max(h, w * 3 / 4));
      if (w + 2 * margin > width || h + 2 * margin > height) continue;
      fitting.push_back({x, y, std::fabs((static_cast<double>(w) / h) / (4.0 / 3.0) - 1.0), static_cast<long>(w) * h});
    }
  }
  int bestX = 0, bestY = 0;
  for (double tolerance : {0.05, 0.2, 0.4, 1e9}) {
    const Candidate* best = nullptr;
    for (const Candidate& c : fitting) {
      // 320 x 200 doubled both ways is off by 0.2, which floating-point rounding may push just
      // over the limit; the slack keeps it in.
      if (c.error > tolerance + 1e-9) continue;
      // The last tolerance lets every candidate in, so there the shape decides instead of the
      // area.
      const bool better = best == nullptr || (tolerance > 1e8 ? c.error < best->error : c.area > best->area) ||
                          (c.area == best->area && c.error < best->error);
      if (better) best = &c;
    }
    if (best != nullptr) {
      bestX = best->x;
      bestY = best->y;
      break;
    }
  }
  if (bestX == 0) return Smooth(width, height, sourceWidth, sourceHeight);
  const int w = sourceWidth * bestX, h = sourceHeight * bestY;
  PictureLayout layout = Centred(width, height, w, h, Overscan(std::max(h, w * 3 / 4)));
  layout.prescaleX = bestX;
  layout.prescaleY = bestY;
  return layout;
}

// Scale 2 gives a 640 x 480 picture in a 656 x 496 window, from which Smooth gets the same picture
// height back.
void WindowSizeForScale(int scale, int& width, int& height) {
  const int pictureHeight = 240 * scale;
  width = 320 * scale + 2 * Overscan(pictureHeight);
  height = pictureHeight + 2 * Overscan(pictureHeight);
}

}  // namespace zef
