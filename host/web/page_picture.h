#pragma once

#include <cstdint>

#include "console/machine_time.h"
#include "host/live/pad_keyboard.h"

namespace zef::page {

// The page's picture (picture.js): the canvas, the overscan around it, the pad's keyboard over it, and
// the display's refreshes. Everything here returns at once.

// Hands the canvas, of `width` x `height` pixels in red, green, blue and alpha bytes, the picture at
// `pixels`, whose rows `firstRow` up to `endRow` changed, to be drawn at the next display refresh. The
// page reads the pixels where they are, then or later, until the next call.
void Present(const std::uint32_t* pixels, int width, int height, int firstRow, int endRow);
// The overscan's new colour (0xRRGGBB), to be shown at the next display refresh.
void ShowBorder(std::uint32_t colour);
// The pad's on-screen keyboard as it now stands over the picture (nothing: none), painted as the
// window paints it (host/live/pad_keyboard_overlay.h) at the picture's own pixels on the page, and
// painted again whenever the page lays the picture out anew.
void ShowPadKeyboard(const PadKeyboard* keyboard);
// The time between two refreshes of the display, as the page measures it; 0 before it has.
Micros FrameMicros();

}  // namespace zef::page
