/*
 * Keeps the pixels of the last screen painted and redraws what differs. Paint settles the size and
 * colours, then PaintText compares the look of each cell, or PaintGraphics the palette indices of
 * each row, with what was kept from the previous call. Both report changed bands through AddBand.
 * A change of size, mode or colours empties the kept state, which makes the painters draw
 * everything. The returned damage belongs to the painter and is overwritten by the next Paint.
 */
#include "host/render/screen_painter.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "console/font.h"
#include "console/screen_mode.h"

namespace zef {

namespace {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr const BitmapFont& kTextFont = FontOf(ScreenMode::Text80x25);
constexpr int kCellWidth = kTextFont.Width();
constexpr int kCellHeight = kTextFont.Height();

}  // namespace

std::uint32_t PixelOf(const Rgb6& colour, PixelOrder order) {
  const std::uint32_t r = Level8(colour.r), g = Level8(colour.g), b = Level8(colour.b);
  if (order == PixelOrder::Rgba) {
    // The bytes R, G, B, A in memory, as a canvas takes them.
    const std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                               static_cast<std::uint8_t>(b), 255};
    std::uint32_t pixel = 0;
    // Copying bytes instead of shifting gives this order in memory on little-endian and big-endian
    // machines alike.
    std::memcpy(&pixel, bytes.data(), sizeof pixel);
    return pixel;
  }
  return (r << 16) | (g << 8) | b;
}

void ScreenPainter::Resize(int width, int height) {
  m_width = width;
  m_height = height;
  // This may move the buffer, so a pixel pointer taken earlier is no longer good after a resize.
  m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void ScreenPainter::AddBand(int x0, int y0, int x1, int y1) {
  // A band that touches the one above it joins it, across the columns of both.
  if (!m_damage.areas.empty()) {
    Rect& above = m_damage.areas.back();
    if (above.y + above.h == y0) {
      const int left = std::min(above.x, x0), right = std::max(above.x + above.w, x1);
      above = {left, above.y, right - left, y1 - above.y};
      return;
    }
  }
  m_damage.areas.push_back({x0, y0, x1 - x0, y1 - y0});
}

const ScreenPainter::Damage& ScreenPainter::Paint(const Screen& screen, const BlinkPhases& phases) {
  m_damage = {};
  const bool text = screen.mode == ScreenMode::Text80x25;
  const int width = text ? kTextColumns * kCellWidth : std::max(0, screen.width);
  const int height = text ? kTextRows * kCellHeight : std::max(0, screen.height);
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = PixelOf(screen.palette[i], m_order);
  // The kept looks and indices hold palette numbers, not colours, so a change in any of the 256
  // colours has to repaint the whole picture.
  if (!m_valid || width != m_width || height != m_height || screen.mode != m_mode || colours != m_colours) {
    Resize(width, height);
    m_mode = screen.mode;
    m_colours = colours;
    // Empty lists tell the painters that nothing on the picture can be kept.
    m_looks.clear();
    m_indices.clear();
    m_damage.everything = true;
  }
  const std::uint32_t border = colours[screen.border];
  // This must come before m_valid is set, or the first border would go unreported if it equalled
  // the initial m_border.
  m_damage.border = border != m_border || !m_valid;
  m_border = border;
  m_valid = true;
  if (text) {
    PaintText(screen, phases);
  } else {
    PaintGraphics(screen, phases);
  }
  // The painters add no bands in this case; one area covers the picture.
  if (m_damage.everything) m_damage.areas.assign(1, {0, 0, m_width, m_height});
  return m_damage;
}

void ScreenPainter::PaintCell(int row, int column, const Look& look) {
  const std::uint32_t foreground = m_colours[look.foreground], background = m_colours[look.background];
  const std::span<const std::uint16_t> glyph = kTextFont.Glyph(look.character).Rows();
  std::uint32_t* out = m_pixels.data() + static_cast<std::size_t>(row * kCellHeight) * static_cast<std::size_t>(m_width) +
                       static_cast<std::size_t>(column * kCellWidth);
  for (int y = 0; y < kCellHeight; ++y, out += m_width) {
    // On the cursor's scan lines all nine bits are set, whatever the glyph or its blink. A
    // cursorTop equal to the cell height is never reached and means no cursor.
    const unsigned bits = y >= look.cursorTop ? 0x1FFu : look.glyph ? glyph[static_cast<std::size_t>(y)] : 0u;
    // The highest of the nine bits is the leftmost pixel: column 0 tests bit 8, column 8 tests bit
    // 0.
    for (int x = 0; x < kCellWidth; ++x) out[x] = ((bits >> (kCellWidth - 1 - x)) & 1u) != 0 ? foreground : background;
  }
}

// The VGA's text mode: each cell is the 9 x 16 glyph in its foreground colour over its background.
void ScreenPainter::PaintText(const Screen& screen, const BlinkPhases& phases) {
  const bool cursorLit = screen.cursorShown && phases.cursorVisible && screen.cursorRow >= 1 &&
                         screen.cursorRow <= kTextRows && screen.cursorColumn >= 1 && screen.cursorColumn <= kTextColumns;
  // The insert-mode cursor covers the lower half of the cell, the normal one its two bottom scan lines.
  const std::uint8_t cursorTop = screen.cursorShape == CursorShape::HalfBlock ? 8 : 14;
  // Remembered before the list is filled: a cell may look just like the default Look, yet its
  // pixels have not been drawn.
  const bool fresh = m_looks.empty();
  if (fresh) m_looks.assign(static_cast<std::size_t>(kTextRows * kTextColumns), Look{});
  for (int row = 0; row < kTextRows; ++row) {
    int first = kTextColumns, last = -1;
    for (int column = 0; column < kTextColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * kTextColumns + column);
      const Cell cell = index < screen.cells.size() ? screen.cells[index] : Cell{};
      const bool cursorHere = cursorLit && row == screen.cursorRow - 1 && column == screen.cursorColumn - 1;
      // In the blink's off phase a blinking cell shows only its background.
      const Look look{cell.character, static_cast<std::uint8_t>(Attribute::Foreground(cell.attribute)),
                      static_cast<std::uint8_t>(Attribute::Background(cell.attribute)),
                      cursorHere ? cursorTop : std::uint8_t{kCellHeight},
                      !Attribute::Blink(cell.attribute) || phases.blinkVisible};
      // Look holds all that shapes a cell apart from the colours themselves. When the cursor
      // moves, the looks of its old and new cells both change, so both are repainted.
      if (!fresh && look == m_looks[index]) continue;
      m_looks[index] = look;
      PaintCell(row, column, look);
      first = std::min(first, column);
      last = column;
    }
    if (last >= 0 && !m_damage.everything) {
      // Changes in columns 3 and 10 of row 2 give one band, x from 27 up to 99 and y from 32 up to
      // 48.
      AddBand(first * kCellWidth, row * kCellHeight, (last + 1) * kCellWidth, (row + 1) * kCellHeight);
    }
  }
}

// A graphics mode: every pixel through the palette, then the text cursor's underline over its cell.
void ScreenPainter::PaintGraphics(const Screen& screen, const BlinkPhases& phases) {
  const auto width = static_cast<std::size_t>(m_width);
  const std::size_t count = width * static_cast<std::size_t>(m_height);
  // A size that doesn't match means there are no earlier indices to compare with.
  const bool fresh = m_indices.size() != count;
  if (fresh) m_indices.assign(count, 0);

  Rect cursor;
  if (screen.cursorShown && phases.cursorVisible) {
    const BitmapFont& font = FontOf(screen.mode);
    const int cellWidth = font.Width(), cellHeight = font.Height();
    // An 8 x 8 cell has room for one underline scan line, an 8 x 16 cell for two.
    const int underlineTop = cellHeight == 8 ? 7 : 14;
    // Cursor positions count from 1, and clipping drops whatever lies outside the picture. In 8 x
    // 8 cells, row 2, column 3 gives x 16 up to 24 and y 15 up to 16.
    const int x0 = std::max(0, (screen.cursorColumn - 1) * cellWidth);
    const int x1 = std::min(m_width, screen.cursorColumn * cellWidth);
    const int y0 = std::max(0, (screen.cursorRow - 1) * cellHeight + underlineTop);
    const int y1 = std::min(m_height, screen.cursorRow * cellHeight);
    if (x1 > x0 && y1 > y0) cursor = {x0, y0, x1 - x0, y1 - y0};
  }
  const std::uint32_t cursorColour = m_colours[screen.cursorColour];
  // An empty rectangle stands for no cursor, and then a new cursor colour changes nothing.
  const bool cursorMoved = cursor != m_cursor || (cursor.w > 0 && cursorColour != m_cursorColour);
  auto inside = [](const Rect& r, int y) { return r.w > 0 && y >= r.y && y < r.y + r.h; };

  for (int y = 0; y < m_height; ++y) {
    const std::size_t from = static_cast<std::size_t>(y) * width;
    const std::uint8_t* in = screen.pixels.size() >= from + width ? screen.pixels.data() + from : nullptr;
    std::uint8_t* kept = m_indices.data() + from;
    int x0 = m_width, x1 = 0;
    // The kept indices leave the cursor out, so comparing them can't show that it moved or
    // blinked. The rows of its old and new places are repainted in full, which wipes the old
    // underline.
    if (fresh || (cursorMoved && (inside(cursor, y) || inside(m_cursor, y)))) {
      x0 = 0;
      x1 = m_width;
    } else if (in != nullptr && std::memcmp(in, kept, width) != 0) {
      // The rows are known to differ somewhere, so both searches stop inside the row.
      x0 = 0;
      while (in[x0] == kept[x0]) ++x0;
      x1 = m_width;
      while (in[x1 - 1] == kept[x1 - 1]) --x1;
    }
    if (x0 >= x1) continue;
    std::uint32_t* out = m_pixels.data() + from;
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t index = in != nullptr ? in[x] : 0;
      kept[x] = index;
      out[x] = m_colours[index];
    }
    // Repainting may have run over an underline that stayed where it was, so it is laid on again
    // after the pixels.
    if (inside(cursor, y)) std::fill(out + cursor.x, out + cursor.x + cursor.w, cursorColour);
    if (!m_damage.everything) AddBand(x0, y, x1, y + 1);
  }
  // Kept so that the next call can find and wipe this underline.
  m_cursor = cursor;
  m_cursorColour = cursorColour;
}

}  // namespace zef
