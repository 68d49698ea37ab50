#pragma once

namespace zef {

// The window as the player asks for it.
struct VideoOptions {
  int scale = 0;  // the window as scale x (320 x 240); 0: three times, or less on a small desktop
  bool fullscreen = false;
  bool wholeMultiples = false;
  // How the picture reaches the window: SDL's renderer on a GPU when there is one (or whichever renderer
  // SDL_HINT_RENDER_DRIVER names), else the CPU into the window's pixels; or one of the two for certain.
  enum class Drawing { Automatic, Renderer, Surface } drawing = Drawing::Automatic;
};

}  // namespace zef
