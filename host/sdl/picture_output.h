#pragma once

#include <SDL.h>

#include "host/live/pad_keyboard_overlay.h"
#include "host/render/picture_layout.h"
#include "host/render/screen_painter.h"

namespace zef {

// Puts the monitor's picture into the window, 4:3 with the overscan in the border colour and black bars
// beyond, and the pad's keyboard over it: on the GPU through SDL's renderer, or on the CPU into the
// window's own pixels.
class PictureOutput {
 public:
  virtual ~PictureOutput() = default;
  // Shows `picture`, of which `damage` changed since the last call, with `keyboard` over it (fitted to
  // the picture here); `everything`: the window has lost its pixels or changed size. False when nothing
  // reached the window.
  virtual bool Show(const ScreenPainter& picture, const ScreenPainter::Damage& damage, PadKeyboardOverlay& keyboard,
                    bool everything) = 0;
  // Whether showing waits for the display's refresh.
  virtual bool Vsync() const { return false; }
};

// SDL's form of a rectangle.
inline SDL_Rect ToSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace zef
