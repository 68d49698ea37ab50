#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "host/render/frame.h"
#include "host/sdl/picture_layout.h"
#include "host/sdl/picture_scaler.h"

namespace zef {

struct VideoOptions {
  int scale = 0;  // the window as scale x (320 x 240); 0: three times, or less on a small desktop
  bool fullscreen = false;
  bool wholeMultiples = false;
};

// The monitor: one resizable window showing the screen as a VGA monitor shows it, 4:3, with the
// overscan in the border colour. Drawn on the CPU into the window's own pixels, and only where the
// picture changed, so that a blinking cursor costs next to nothing.
class Video {
 public:
  // Opens the window; nothing, with `error` saying why, when there is no display to open it on.
  static std::unique_ptr<Video> Open(const VideoOptions& options, std::string& error);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  void SetTitle(const std::string& title);
  void ToggleFullscreen();
  // Shows `screen`, snapshot number `version`, with the blinks in `phases`; repaints only what changed
  // since the last call unless `everything`.
  void Show(const Screen& screen, std::uint64_t version, const RenderOptions& phases, bool everything);
  // How long one refresh of the display takes.
  std::chrono::nanoseconds RefreshInterval() const;

 private:
  explicit Video(SDL_Window* window, const VideoOptions& options) : m_window(window), m_options(options) {}
  // The picture of `screen` in `phases`, each drawn once per snapshot.
  const RgbImage& Picture(const Screen& screen, std::uint64_t version, const RenderOptions& phases);
  // The parts of the picture that differ from what the window shows, in picture pixels; only in the
  // bands of rows marked in `bands`, when given.
  std::vector<Rect> Changes(const RgbImage& image, const std::vector<bool>* bands) const;

  SDL_Window* m_window;
  VideoOptions m_options;

  struct Cached {
    bool drawn = false;
    RgbImage image;
  };
  std::array<Cached, 4> m_pictures;  // by blink and cursor phase
  std::uint64_t m_picturesVersion = ~0ULL;

  // What the window shows.
  bool m_valid = false;
  std::uint64_t m_shownVersion = ~0ULL;
  RgbImage m_shown;
  int m_surfaceWidth = 0, m_surfaceHeight = 0;
  PictureLayout m_layout;
  std::uint32_t m_border = 0;
  PictureScaler m_scaler;
  SDL_Surface* m_canvas = nullptr;  // a 32-bit stand-in when the window's pixels are some other size
};

}  // namespace zef
