#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/live/pad_keyboard.h"
#include "host/render/frame.h"

namespace zef {

// The game pad's on-screen keyboard as the window draws it over the lower part of the picture, as the
// web page does: a dark translucent panel of 10 x 5 key cells (Shift, Space, Back and Enter spanning
// their columns), the labels in the PC's 8 x 16 font at a whole multiple, the highlighted key in the
// VGA's light blue, letters in the keyboard's case. Painted at the window's own pixels, so that both
// ways to the window lay it over the picture one to one; painted again only when it changes.
class PadKeyboardOverlay {
 public:
  // The keyboard to draw from now on; nothing: none. True while that differs from what is painted.
  bool Show(const PadKeyboard* keyboard);
  bool Stale() const { return Wanted() != m_painted; }
  // Paints it for a picture of `width` x `height` window pixels, if the keyboard or the picture's size
  // has changed since; true when it did (it may have gone). A picture too small for its labels shows
  // none.
  bool Fit(int width, int height);

  bool Shown() const { return m_painted.has_value(); }
  // Where it lies, in the picture's pixels, and its pixels there: 0xAARRGGBB, Area().w a row.
  const Rect& Area() const { return m_area; }
  const std::uint32_t* Pixels() const { return m_pixels.data(); }

 private:
  struct Look {
    int selected = 0;
    bool upper = false;
    bool operator==(const Look&) const = default;
  };
  std::optional<Look> Wanted() const;
  void Paint(const PadKeyboard& keyboard, int scale, int cellWidth);

  std::optional<PadKeyboard> m_wanted;
  std::optional<Look> m_painted;
  int m_width = 0, m_height = 0;  // the picture it was painted for
  Rect m_area;
  std::vector<std::uint32_t> m_pixels;
};

}  // namespace zef
