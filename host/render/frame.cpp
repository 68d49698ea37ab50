#include "host/render/frame.h"

#include <array>
#include <cstddef>

#include "console/font.h"

namespace zef {

namespace {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr const BitmapFont& kTextFont = FontOf(ScreenMode::Text80x25);
constexpr int kCellWidth = kTextFont.Width();
constexpr int kCellHeight = kTextFont.Height();

using Rgb8 = std::array<std::uint8_t, 3>;

Rgb8 Shown(const Rgb6& colour) { return {Level8(colour.r), Level8(colour.g), Level8(colour.b)}; }

void Put(RgbImage& image, int x, int y, const Rgb8& colour) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) * 3;
  image.rgb[at] = colour[0];
  image.rgb[at + 1] = colour[1];
  image.rgb[at + 2] = colour[2];
}

void Resize(RgbImage& image, int width, int height) {
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
}

// The VGA's text mode: each cell is the 9 x 16 glyph in its foreground colour over its background.
void RenderText(const Screen& screen, const RenderOptions& options, RgbImage& image) {
  Resize(image, kTextColumns * kCellWidth, kTextRows * kCellHeight);
  std::array<Rgb8, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Shown(screen.palette[i]);

  const bool cursorLit = screen.cursorShown && options.cursorVisible && screen.cursorRow >= 1 &&
                         screen.cursorRow <= kTextRows && screen.cursorColumn >= 1 &&
                         screen.cursorColumn <= kTextColumns;
  // The insert-mode cursor covers the lower half of the cell, the normal one its two bottom scan lines.
  const int cursorTop = screen.cursorShape == CursorShape::HalfBlock ? 8 : 14;

  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * kTextColumns + column);
      const Cell cell = index < screen.cells.size() ? screen.cells[index] : Cell{};
      const Rgb8& foreground = colours[static_cast<std::size_t>(Attribute::Foreground(cell.attribute))];
      const Rgb8& background = colours[static_cast<std::size_t>(Attribute::Background(cell.attribute))];
      // In the blink's off phase a blinking cell shows only its background.
      const bool glyphShown = !Attribute::Blink(cell.attribute) || options.blinkVisible;
      const bool cursorHere = cursorLit && row == screen.cursorRow - 1 && column == screen.cursorColumn - 1;
      const GlyphRows glyph = kTextFont.Glyph(cell.character);
      for (int y = 0; y < kCellHeight; ++y) {
        const bool cursorLine = cursorHere && y >= cursorTop;
        for (int x = 0; x < kCellWidth; ++x) {
          const bool lit = cursorLine || (glyphShown && glyph.Lit(x, y));
          Put(image, column * kCellWidth + x, row * kCellHeight + y, lit ? foreground : background);
        }
      }
    }
  }
}

// A graphics mode: every pixel through the palette, then the text cursor's underline over its cell.
void RenderGraphics(const Screen& screen, const RenderOptions& options, RgbImage& image) {
  if (screen.width <= 0 || screen.height <= 0) {
    Resize(image, 0, 0);
    return;
  }
  Resize(image, screen.width, screen.height);
  std::array<Rgb8, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Shown(screen.palette[i]);

  const std::size_t count = static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
  for (std::size_t i = 0; i < count && i < screen.pixels.size(); ++i) {
    const Rgb8& colour = colours[screen.pixels[i]];
    image.rgb[i * 3] = colour[0];
    image.rgb[i * 3 + 1] = colour[1];
    image.rgb[i * 3 + 2] = colour[2];
  }

  if (!screen.cursorShown || !options.cursorVisible) return;
  const BitmapFont& font = FontOf(screen.mode);
  const int cellHeight = font.Height();
  // An 8 x 8 cell has room for one underline scan line, an 8 x 16 cell for two.
  const int underlineTop = cellHeight == 8 ? 7 : 14;
  const int left = (screen.cursorColumn - 1) * font.Width();
  const int top = (screen.cursorRow - 1) * cellHeight;
  const Rgb8& colour = colours[screen.cursorColour];
  for (int y = top + underlineTop; y < top + cellHeight; ++y) {
    for (int x = left; x < left + font.Width(); ++x) {
      if (x >= 0 && x < image.width && y >= 0 && y < image.height) Put(image, x, y, colour);
    }
  }
}

}  // namespace

void RenderScreen(const Screen& screen, const RenderOptions& options, RgbImage& image) {
  if (screen.mode == ScreenMode::Text80x25) {
    RenderText(screen, options, image);
  } else {
    RenderGraphics(screen, options, image);
  }
}

RgbImage RenderScreen(const Screen& screen, const RenderOptions& options) {
  RgbImage image;
  RenderScreen(screen, options, image);
  return image;
}

}  // namespace zef
