/*
 * Draws the picture with the CPU into the window's surface, or into a 32-bit canvas that is then
 * copied there. Show compares the surface size and layout with those of the last call: a
 * difference means a full redraw, otherwise only the damaged areas, the border bars and the
 * keyboard's old and new places are drawn. Each partial draw also records its rectangle in window
 * coordinates, and Send passes those to the display.
 */
#include "host/sdl/surface_output.h"

#include <algorithm>

namespace zef {

namespace {

// The parts of the frame outside the picture: the overscan, as up to four bars.
int OverscanBars(const PictureLayout& layout, SDL_Rect bars[4]) {
  // The top and bottom bars take the frame's full width, the side bars only the picture's height,
  // so none overlap. A frame of 800 x 600 at 0,0 with a 720 x 540 picture at 40,30 gives two bars
  // of 800 x 30 and two of 40 x 540. Empty bars are left out, so the count can be zero.
  const Rect& f = layout.frame;
  const Rect& p = layout.picture;
  int count = 0;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) bars[count++] = {x, y, w, h};
  };
  add(f.x, f.y, f.w, p.y - f.y);
  add(f.x, p.y + p.h, f.w, f.y + f.h - (p.y + p.h));
  add(f.x, p.y, p.x - f.x, p.h);
  add(p.x + p.w, p.y, f.x + f.w - (p.x + p.w), p.h);
  return count;
}

// The pixels that two rectangles share.
Rect Overlap(const Rect& a, const Rect& b) {
  // Right and bottom edges are exclusive, so rectangles that merely touch share nothing and give
  // an empty Rect.
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// The keyboard's pixels over the picture's freshly drawn ones in `area`, by their alpha; `origin` is the
// picture's top left pixel.
void Blend(const PadKeyboardOverlay& keyboard, const Rect& area, std::uint8_t* origin, int pitch,
           const PictureScaler::PixelFormat& format) {
  const Rect& place = keyboard.Area();
  const Rect common = Overlap(area, place);
  // Rows and columns count from the picture's top left; taking off the keyboard's place turns them
  // into its own.
  for (int y = common.y; y < common.y + common.h; ++y) {
    const std::uint32_t* in = keyboard.Pixels() + static_cast<std::ptrdiff_t>(y - place.y) * place.w;
    auto* out = reinterpret_cast<std::uint32_t*>(origin + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = common.x; x < common.x + common.w; ++x) {
      const std::uint32_t over = in[x - place.x], under = out[x];
      const std::uint32_t alpha = over >> 24;
      auto mix = [&](int overShift, int underShift) {
        const std::uint32_t a = (over >> overShift) & 0xFF, b = (under >> underShift) & 0xFF;
        // Adding 127 rounds the division to the nearest value. For 200 over 100 at alpha 128:
        // (25600 + 12700 + 127) / 255 = 150. Alpha 0 leaves the picture's value and 255 gives the
        // keyboard's.
        return ((a * alpha + b * (255 - alpha) + 127) / 255) << underShift;
      };
      out[x] = mix(16, format.redShift) | mix(8, format.greenShift) | mix(0, format.blueShift);
    }
  }
}

}  // namespace

SurfaceOutput::~SurfaceOutput() {
  // Only the canvas is freed here; the window's surface belongs to SDL.
  if (m_canvas != nullptr) SDL_FreeSurface(m_canvas);
}

SDL_Surface* SurfaceOutput::Target(SDL_Surface* surface) {
  // Draw into the window's own pixels when they are 32-bit, as they nearly always are.
  if (surface->format->BytesPerPixel == 4) return surface;
  if (m_canvas == nullptr || m_canvas->w != surface->w || m_canvas->h != surface->h) {
    if (m_canvas != nullptr) SDL_FreeSurface(m_canvas);
    m_canvas = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    // A new canvas holds none of the earlier picture, so the next drawing has to be a full one.
    m_valid = false;
  }
  return m_canvas;
}

void SurfaceOutput::Send(SDL_Surface* surface, SDL_Surface* target, const std::vector<SDL_Rect>& rects) {
  if (target != surface) {
    // Each rectangle is copied because SDL_BlitSurface writes the clipped result into its
    // destination argument, and the update below still needs the list as it was.
    for (SDL_Rect rect : rects) SDL_BlitSurface(target, &rect, surface, &rect);
  }
  SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
}

bool SurfaceOutput::Show(const ScreenPainter& picture, const ScreenPainter::Damage& damage,
                         PadKeyboardOverlay& keyboard, bool everything) {
  // Fetched on each call, since resizing the window makes SDL's earlier surface invalid.
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (surface == nullptr || picture.Width() <= 0 || picture.Height() <= 0) return false;
  SDL_Surface* target = Target(surface);
  if (target == nullptr) return false;

  const PictureLayout layout = LayOutPicture(surface->w, surface->h, picture.Width(), picture.Height(), m_wholeMultiples);
  const bool full = everything || damage.everything || !m_valid || surface->w != m_surfaceWidth ||
                    surface->h != m_surfaceHeight || layout.picture != m_layout.picture || layout.frame != m_layout.frame;
  if (full) m_scaler.Prepare(layout, picture.Width(), picture.Height());
  m_rects.clear();
  const std::uint32_t border = picture.Border();
  const Uint32 borderPixel = SDL_MapRGB(target->format, static_cast<Uint8>(border >> 16), static_cast<Uint8>(border >> 8),
                                        static_cast<Uint8>(border));
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  if (full) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    // One rectangle covers the whole window, so the steps below add theirs only in a partial
    // redraw.
    m_rects.push_back({0, 0, surface->w, surface->h});
  }
  if (full || damage.border) {
    SDL_Rect bars[4];
    const int count = OverscanBars(layout, bars);
    SDL_FillRects(target, bars, count, borderPixel);
    if (!full) m_rects.insert(m_rects.end(), bars, bars + count);
  }
  // The address of the picture's top left pixel, at four bytes a pixel. Areas given to the scaler
  // and to Blend count from here.
  auto* origin = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(layout.picture.y) * target->pitch +
                 static_cast<std::ptrdiff_t>(layout.picture.x) * 4;
  const PictureScaler::PixelFormat format{target->format->Rshift, target->format->Gshift, target->format->Bshift};
  const bool keyboardChanged = keyboard.Fit(layout.picture.w, layout.picture.h);
  // Each part drawn is the picture's afresh, then the keyboard over it once.
  auto draw = [&](const Rect& area) {
    m_scaler.Draw(picture.Pixels(), picture.Width(), area, origin, target->pitch, format);
    if (keyboard.Shown()) Blend(keyboard, area, origin, target->pitch, format);
    if (!full) m_rects.push_back({layout.picture.x + area.x, layout.picture.y + area.y, area.w, area.h});
  };
  if (full) {
    draw({0, 0, layout.picture.w, layout.picture.h});
  } else {
    for (const Rect& change : damage.areas) {
      // Damage is in the picture's own pixels; Covered turns its two corners into the area to
      // redraw at the window's size.
      const Rect area = m_scaler.Covered(change.x, change.y, change.x + change.w, change.y + change.h);
      if (area.w > 0 && area.h > 0) draw(area);
    }
    if (keyboardChanged) {
      // The old place is drawn first, which brings the picture back where the keyboard has moved
      // away or gone. When the place is unchanged, this one draw also shows the new keys.
      if (m_keyboardArea.w > 0) draw(m_keyboardArea);
      if (keyboard.Shown() && keyboard.Area() != m_keyboardArea) draw(keyboard.Area());
    }
  }
  m_keyboardArea = keyboard.Shown() ? keyboard.Area() : Rect{};
  // SDL does not allow a locked surface to be blitted, so this comes before Send.
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!m_rects.empty()) Send(surface, target, m_rects);

  // Remembered only once the drawing is done; the next call compares against these to decide
  // whether a partial redraw is enough.
  m_valid = true;
  m_surfaceWidth = surface->w;
  m_surfaceHeight = surface->h;
  m_layout = layout;
  return true;
}

}  // namespace zef
