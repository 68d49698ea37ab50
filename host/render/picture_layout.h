#pragma once

#include "host/render/frame.h"

namespace zef {

// Where the picture goes in a window: the 4:3 picture, the overscan margin around it in the border
// colour (as wide as the VGA's border, 8 of its 640 x 480 pixels), the rest of the window black. The
// picture is first enlarged by whole multiples with the nearest pixel (prescale), then smoothly the
// rest of the way, so pixels stay sharp and the shape stays 4:3.
struct PictureLayout {
  Rect frame;     // picture and overscan
  Rect picture;
  int prescaleX = 1, prescaleY = 1;
  bool smooth = false;  // whether a smooth pass follows the prescale
};

// `width` x `height`: the window's pixels; `sourceWidth` x `sourceHeight`: the mode's picture.
// `wholeMultiples`: no smooth pass; the largest picture of whole multiples that fits, as near 4:3 as
// whole multiples come.
PictureLayout LayOutPicture(int width, int height, int sourceWidth, int sourceHeight, bool wholeMultiples);

// The window size at which `scale` x (320 x 240) is the picture.
void WindowSizeForScale(int scale, int& width, int& height);

}  // namespace zef
