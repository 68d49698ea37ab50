#pragma once

#include "host/render/picture_scaler.h"
#include "host/sdl/picture_output.h"

namespace zef {

// The CPU's way, for machines without a GPU renderer: the picture enlarged into the window's own
// pixels, only where it changed, and only those parts sent to the display. The pad's keyboard is blended
// over each part of the picture drawn under it, and its place drawn afresh when it changes.
class SurfaceOutput final : public PictureOutput {
 public:
  SurfaceOutput(SDL_Window* window, bool wholeMultiples) : m_window(window), m_wholeMultiples(wholeMultiples) {}
  ~SurfaceOutput() override;
  SurfaceOutput(const SurfaceOutput&) = delete;
  SurfaceOutput& operator=(const SurfaceOutput&) = delete;

  bool Show(const ScreenPainter& picture, const ScreenPainter::Damage& damage, PadKeyboardOverlay& keyboard,
            bool everything) override;

 private:
  // The surface to draw into: the window's, or a 32-bit stand-in when the window's pixels are another size.
  SDL_Surface* Target(SDL_Surface* surface);
  void Send(SDL_Surface* surface, SDL_Surface* target, const std::vector<SDL_Rect>& rects);

  SDL_Window* m_window;
  bool m_wholeMultiples;
  bool m_valid = false;
  int m_surfaceWidth = 0, m_surfaceHeight = 0;
  PictureLayout m_layout;
  Rect m_keyboardArea;  // where the keyboard was blended in, in the picture; empty for none
  PictureScaler m_scaler;
  SDL_Surface* m_canvas = nullptr;
  std::vector<SDL_Rect> m_rects;
};

}  // namespace zef
