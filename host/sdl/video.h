#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "console/result.h"
#include "console/screen.h"
#include "host/render/frame.h"
#include "host/render/screen_painter.h"
#include "host/sdl/picture_output.h"
#include "host/sdl/video_options.h"

namespace zef {

// The monitor: one resizable window showing the screen as a VGA monitor shows it, 4:3, with the
// overscan in the border colour. The picture is redrawn at its own resolution only where the screen
// changed, then enlarged to the window on the GPU, or on the CPU where there is none.
class Video {
 public:
  // Opens the window; nothing, with `error` saying why, when there is no display to open it on.
  static Result<std::unique_ptr<Video>> Open(const VideoOptions& options);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  void SetTitle(const std::string& title);
  void ToggleFullscreen();
  // Shows `screen` with the blinks in `phases`; repaints only what changed since the last call unless
  // `everything`. False when nothing new reached the window.
  bool Show(const Screen& screen, const BlinkPhases& phases, bool everything);
  // The pad's on-screen keyboard over the picture from the next Show on; nothing: none. True while that
  // differs from what the window shows.
  bool ShowPadKeyboard(const PadKeyboard* keyboard) { return m_keyboard.Show(keyboard); }
  // How long one refresh of the display takes.
  std::chrono::nanoseconds RefreshInterval() const;
  // Whether Show waits for the display's refresh.
  bool Vsync() const { return m_output->Vsync(); }

 private:
  Video(SDL_Window* window, std::unique_ptr<PictureOutput> output) : m_window(window), m_output(std::move(output)) {}

  SDL_Window* m_window;
  std::unique_ptr<PictureOutput> m_output;
  ScreenPainter m_painter;
  PadKeyboardOverlay m_keyboard;
};

}  // namespace zef
