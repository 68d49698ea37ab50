#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "host/render/frame.h"

namespace zef {

// How a target wants its 32-bit pixels: 0x00RRGGBB (SDL's textures and surfaces), or red, green, blue
// and alpha bytes in memory order (a canvas's ImageData), 0xFFBBGGRR on a little-endian machine.
enum class PixelOrder { Xrgb, Rgba };

// The picture a VGA monitor shows for the screen at the mode's own resolution (720 x 400 in the text
// mode, the mode's pixels in a graphics mode), as 32-bit pixels in its target's order, kept from one
// frame to the next and redrawn only where the screen changed: the cells whose look changed, the rows of
// pixels that differ. The border is the overscan's colour around it; its change redraws nothing of the
// picture.
class ScreenPainter {
 public:
  explicit ScreenPainter(PixelOrder order = PixelOrder::Xrgb) : m_order(order) {}

  // What the last Paint changed.
  struct Damage {
    bool everything = false;  // a new size or mode, a new palette: the whole picture
    bool border = false;      // the overscan's colour
    std::vector<Rect> areas;  // picture pixels redrawn, top to bottom, one band of rows each
    bool Any() const { return everything || border || !areas.empty(); }
  };

  // Brings the picture up to `screen` with the blinks in `phases`.
  const Damage& Paint(const Screen& screen, const BlinkPhases& phases);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const std::uint32_t* Pixels() const { return m_pixels.data(); }
  // The overscan's colour, in the pixels' order.
  std::uint32_t Border() const { return m_border; }

 private:
  // One text cell as the monitor shows it.
  struct Look {
    std::uint8_t character = 0;
    std::uint8_t foreground = 0, background = 0;
    std::uint8_t cursorTop = 0;  // the first scan line of the lit cursor; 16 for none
    bool glyph = false;          // false in a blinking cell's off phase
    bool operator==(const Look&) const = default;
  };

  void Resize(int width, int height);
  void PaintText(const Screen& screen, const BlinkPhases& phases);
  void PaintGraphics(const Screen& screen, const BlinkPhases& phases);
  void PaintCell(int row, int column, const Look& look);
  void AddBand(int x0, int y0, int x1, int y1);

  PixelOrder m_order;
  bool m_valid = false;
  int m_width = 0, m_height = 0;
  ScreenMode m_mode = ScreenMode::Text80x25;
  std::vector<std::uint32_t> m_pixels;
  std::array<std::uint32_t, 256> m_colours{};
  std::uint32_t m_border = 0;
  Damage m_damage;
  std::vector<Look> m_looks;               // text: what each cell shows
  std::vector<std::uint8_t> m_indices;     // graphics: the palette index of each pixel shown
  Rect m_cursor;                           // graphics: the lit cursor's pixels, or empty
  std::uint32_t m_cursorColour = 0;
};

// A colour of the palette as a pixel in `order`.
std::uint32_t PixelOf(const Rgb6& colour, PixelOrder order = PixelOrder::Xrgb);

}  // namespace zef
