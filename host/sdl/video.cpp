#include "host/sdl/video.h"

#include <algorithm>
#include <cstring>

namespace zef {

namespace {

constexpr int kBand = 8;  // picture rows compared and repainted together

}  // namespace

std::unique_ptr<Video> Video::Open(const VideoOptions& options, std::string& error) {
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
  if (window == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  int minimumWidth = 0, minimumHeight = 0;
  WindowSizeForScale(1, minimumWidth, minimumHeight);
  SDL_SetWindowMinimumSize(window, minimumWidth, minimumHeight);
  if (SDL_GetWindowSurface(window) == nullptr) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  return std::unique_ptr<Video>(new Video(window, options));
}

Video::~Video() {
  if (m_canvas != nullptr) SDL_FreeSurface(m_canvas);
  SDL_DestroyWindow(m_window);
}

void Video::SetTitle(const std::string& title) { SDL_SetWindowTitle(m_window, title.c_str()); }

void Video::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(m_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The mouse pointer has no place on a monitor of the period.
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
  m_valid = false;
}

std::chrono::nanoseconds Video::RefreshInterval() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(m_window);
  int hertz = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) hertz = mode.refresh_rate;
  return std::chrono::nanoseconds(1'000'000'000LL / hertz);
}

const RgbImage& Video::Picture(const Screen& screen, std::uint64_t version, const RenderOptions& phases) {
  if (version != m_picturesVersion) {
    for (Cached& cached : m_pictures) cached.drawn = false;
    m_picturesVersion = version;
  }
  Cached& cached = m_pictures[(phases.blinkVisible ? 2U : 0U) + (phases.cursorVisible ? 1U : 0U)];
  if (!cached.drawn) {
    RenderScreen(screen, phases, cached.image);
    cached.drawn = true;
  }
  return cached.image;
}

std::vector<Rect> Video::Changes(const RgbImage& image, const std::vector<bool>* bands) const {
  std::vector<Rect> changes;
  const auto rowBytes = static_cast<std::size_t>(image.width) * 3;
  for (int top = 0; top < image.height; top += kBand) {
    if (bands != nullptr && !(*bands)[static_cast<std::size_t>(top / kBand)]) continue;
    std::size_t left = rowBytes, right = 0;
    const int bottom = std::min(image.height, top + kBand);
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* a = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
      const std::uint8_t* b = m_shown.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
      if (std::memcmp(a, b, rowBytes) == 0) continue;
      std::size_t first = 0, last = rowBytes - 1;
      while (a[first] == b[first]) ++first;
      while (a[last] == b[last]) --last;
      left = std::min(left, first);
      right = std::max(right, last);
    }
    if (left > right) continue;
    const Rect band{static_cast<int>(left / 3), top, static_cast<int>(right / 3 - left / 3 + 1), bottom - top};
    // A band that overlaps the one above it in width joins it.
    if (!changes.empty()) {
      Rect& above = changes.back();
      if (above.y + above.h == band.y && band.x <= above.x + above.w && above.x <= band.x + band.w) {
        const int x0 = std::min(above.x, band.x), x1 = std::max(above.x + above.w, band.x + band.w);
        above = {x0, above.y, x1 - x0, above.h + band.h};
        continue;
      }
    }
    changes.push_back(band);
  }
  return changes;
}

void Video::Show(const Screen& screen, std::uint64_t version, const RenderOptions& phases, bool everything) {
  const RgbImage& image = Picture(screen, version, phases);
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (surface == nullptr || image.width <= 0 || image.height <= 0) return;

  // Draw into the window's own pixels when they are 32-bit, as they nearly always are.
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (m_canvas == nullptr || m_canvas->w != surface->w || m_canvas->h != surface->h) {
      if (m_canvas != nullptr) SDL_FreeSurface(m_canvas);
      m_canvas = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      if (m_canvas == nullptr) return;
      m_valid = false;
    }
    target = m_canvas;
  }

  const PictureLayout layout = LayOutPicture(surface->w, surface->h, image.width, image.height, m_options.wholeMultiples);
  const Rgb6 colour = screen.palette[screen.border];
  const std::uint32_t border = SDL_MapRGB(target->format, Level8(colour.r), Level8(colour.g), Level8(colour.b));
  const bool full = everything || !m_valid || surface->w != m_surfaceWidth || surface->h != m_surfaceHeight ||
                    layout.picture != m_layout.picture || layout.frame != m_layout.frame ||
                    image.width != m_shown.width || image.height != m_shown.height || border != m_border;

  std::vector<Rect> areas;
  std::vector<Rect> changes;
  if (full) {
    m_scaler.Prepare(layout, image.width, image.height);
    areas.push_back({0, 0, layout.picture.w, layout.picture.h});
  } else {
    // The same screen in other blink phases differs only in the rows of the cursor and of blinking cells.
    std::vector<bool> bands;
    if (version == m_shownVersion && screen.mode == ScreenMode::Text80x25 && screen.cells.size() >= 80 * 25) {
      bands.assign(static_cast<std::size_t>((image.height + kBand - 1) / kBand), false);
      auto mark = [&](int row) {
        for (int y = (row - 1) * 16; y < row * 16 && y < image.height; y += kBand) bands[static_cast<std::size_t>(y / kBand)] = true;
      };
      if (screen.cursorShown && screen.cursorRow >= 1 && screen.cursorRow <= 25) mark(screen.cursorRow);
      for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
          if (Attribute::Blink(screen.CellAt(row, column).attribute)) {
            mark(row);
            break;
          }
        }
      }
    }
    changes = Changes(image, bands.empty() ? nullptr : &bands);
    for (const Rect& change : changes) {
      const Rect area = m_scaler.Covered(change.x, change.y, change.x + change.w, change.y + change.h);
      if (area.w > 0 && area.h > 0) areas.push_back(area);
    }
    if (areas.empty()) return;
  }

  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  if (full) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    const SDL_Rect frame{layout.frame.x, layout.frame.y, layout.frame.w, layout.frame.h};
    SDL_FillRect(target, &frame, border);
  }
  auto* origin = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(layout.picture.y) * target->pitch +
                 static_cast<std::ptrdiff_t>(layout.picture.x) * 4;
  const PictureScaler::PixelFormat format{target->format->Rshift, target->format->Gshift, target->format->Bshift};
  for (const Rect& area : areas) m_scaler.Draw(image, area, origin, target->pitch, format);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  std::vector<SDL_Rect> rects;
  if (full) {
    rects.push_back({0, 0, surface->w, surface->h});
  } else {
    for (const Rect& area : areas) {
      rects.push_back({layout.picture.x + area.x, layout.picture.y + area.y, area.w, area.h});
    }
  }
  if (target != surface) {
    for (SDL_Rect rect : rects) SDL_BlitSurface(m_canvas, &rect, surface, &rect);
  }
  SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));

  m_valid = true;
  m_shownVersion = version;
  m_surfaceWidth = surface->w;
  m_surfaceHeight = surface->h;
  m_layout = layout;
  m_border = border;
  if (full) {
    m_shown.width = image.width;
    m_shown.height = image.height;
    m_shown.rgb = image.rgb;
    return;
  }
  // Only the changed rows differ from what is kept.
  const auto rowBytes = static_cast<std::size_t>(image.width) * 3;
  for (const Rect& change : changes) {
    const std::size_t from = static_cast<std::size_t>(change.y) * rowBytes;
    std::memcpy(m_shown.rgb.data() + from, image.rgb.data() + from, static_cast<std::size_t>(change.h) * rowBytes);
  }
}

}  // namespace zef
