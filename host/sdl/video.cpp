/*
 * Opens the window, chooses how pictures reach it, and passes each painted screen on. Open tries a
 * renderer unless the surface was asked for, and in automatic drawing falls back to the surface
 * when no renderer suits. After that, Show has the painter find what changed and calls the output
 * only when there is something to show.
 */
#include "host/sdl/video.h"

#include "host/sdl/renderer_output.h"
#include "host/sdl/surface_output.h"

namespace zef {

namespace {

Result<SDL_Window*> OpenWindow(const VideoOptions& options) {
  // With no scale given, 3 is the start, and the loop below steps down until the window fits the
  // display's usable area or the scale is 1. A scale given by the options is kept even if it does
  // not fit.
  int scale = options.scale > 0 ? options.scale : 3;
  int width = 0, height = 0;
  WindowSizeForScale(scale, width, height);
  SDL_Rect usable;
  if (options.scale == 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (width > usable.w || height > usable.h)) WindowSizeForScale(--scale, width, height);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow("ZEF Pilot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window == nullptr) return Failure{SDL_GetError()};
  int minimumWidth = 0, minimumHeight = 0;
  WindowSizeForScale(1, minimumWidth, minimumHeight);
  SDL_SetWindowMinimumSize(window, minimumWidth, minimumHeight);
  return window;
}

Result<std::unique_ptr<PictureOutput>> OpenOutput(SDL_Window* window, const VideoOptions& options) {
  using Drawing = VideoOptions::Drawing;
  if (options.drawing != Drawing::Surface) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = driver != nullptr && *driver != '\0';
    // A driver named in the hint is a deliberate choice, so it is accepted even if it draws on the
    // CPU.
    const bool gpuOnly = options.drawing == Drawing::Automatic && !named;
    Result<std::unique_ptr<RendererOutput>> renderer = RendererOutput::Open(window, options.wholeMultiples, gpuOnly);
    if (renderer) return std::unique_ptr<PictureOutput>(std::move(*renderer));
    // A renderer that was asked for outright has no fallback; its error is returned.
    if (options.drawing == Drawing::Renderer) return Failure{renderer.Error()};
  }
  // Asked for here so that a window without a surface fails at opening, not at the first picture.
  if (SDL_GetWindowSurface(window) == nullptr) return Failure{SDL_GetError()};
  return std::unique_ptr<PictureOutput>(std::make_unique<SurfaceOutput>(window, options.wholeMultiples));
}

}  // namespace

Result<std::unique_ptr<Video>> Video::Open(const VideoOptions& options) {
  const Result<SDL_Window*> window = OpenWindow(options);
  if (!window) return Failure{window.Error()};
  Result<std::unique_ptr<PictureOutput>> output = OpenOutput(*window, options);
  if (!output) {
    // No Video owns the window yet, so it is destroyed here.
    SDL_DestroyWindow(*window);
    return Failure{output.Error()};
  }
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  return std::unique_ptr<Video>(new Video(*window, std::move(*output)));
}

Video::~Video() {
  // The output draws into the window and has to go before it; members would otherwise be destroyed
  // only after this body.
  m_output.reset();
  SDL_DestroyWindow(m_window);
}

void Video::SetTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

void Video::ToggleFullscreen() {
  // The desktop fullscreen flag contains this bit, so the test covers both kinds of fullscreen.
  const bool fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(m_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The mouse pointer has no place on a monitor of the period.
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
}

std::chrono::nanoseconds Video::RefreshInterval() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(m_window);
  // Used when the display does not tell its rate: 60 hertz gives 16,666,666 nanoseconds.
  int hertz = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hertz = mode.refresh_rate;
  return std::chrono::nanoseconds(1'000'000'000LL / hertz);
}

bool Video::Show(const Screen& screen, const BlinkPhases& phases, bool everything) {
  const ScreenPainter::Damage& damage = m_painter.Paint(screen, phases);
  // Stale covers a keyboard that changed over an unchanged screen.
  if (!everything && !damage.Any() && !m_keyboard.Stale()) return false;
  return m_output->Show(m_painter, damage, m_keyboard, everything);
}

}  // namespace zef
