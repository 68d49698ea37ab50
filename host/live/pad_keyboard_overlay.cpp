#include "host/live/pad_keyboard_overlay.h"

#include <algorithm>
#include <string>

#include "console/font.h"
#include "host/render/screen_painter.h"

namespace zef {

namespace {

constexpr const BitmapFont& kFont = font::kFont8x16;

// In pixels of the font's scale: the panel's margin, the gap between keys, a key's height.
constexpr int kPadding = 6, kGap = 3, kKeyHeight = kFont.Height() + 6;

// The page's colours: a dark panel that lets the picture show a little, darker keys, pale labels.
constexpr std::uint32_t kPanel = 0xD9101018, kKey = 0xFF22222A, kLabel = 0xFFC8C8D0, kSelectedLabel = 0xFFFFFFFF;
constexpr std::uint32_t kOpaque = 0xFF000000;

// A key's width, of `span` columns.
int KeyWidth(int span, int scale, int cellWidth) { return span * cellWidth + scale * (span - 1) * kGap; }

// Whether every label fits in its key.
bool LabelsFit(int scale, int cellWidth) {
  const auto keys = PadKeyboard::Keys();
  return std::all_of(keys.begin(), keys.end(), [&](const PadKeyboard::Key& key) {
    return static_cast<int>(key.label.size()) * kFont.Width() * scale <= KeyWidth(key.span, scale, cellWidth);
  });
}

}  // namespace

std::optional<PadKeyboardOverlay::Look> PadKeyboardOverlay::Wanted() const {
  if (!m_wanted) return std::nullopt;
  return Look{m_wanted->Selected(), m_wanted->Upper()};
}

bool PadKeyboardOverlay::Show(const PadKeyboard* keyboard) {
  m_wanted.reset();
  if (keyboard != nullptr) m_wanted = *keyboard;
  return Stale();
}

bool PadKeyboardOverlay::Fit(int width, int height) {
  const std::optional<Look> wanted = Wanted();
  if (wanted == m_painted && width == m_width && height == m_height) return false;
  const bool wasShown = Shown();
  m_width = width;
  m_height = height;
  m_painted.reset();
  // The font at one whole multiple for every 400 lines of the picture (the text mode's), so that the
  // labels stay sharp; the panel four fifths of the picture's width, its foot a twenty-fifth of the
  // picture's height above the picture's.
  const int scale = std::max(1, height / 400);
  const int between = scale * (2 * kPadding + (PadKeyboard::kColumns - 1) * kGap);  // across, beside the keys
  const int cellWidth = (width * 4 / 5 - between) / PadKeyboard::kColumns;
  m_area.w = PadKeyboard::kColumns * cellWidth + between;
  m_area.h = scale * (2 * kPadding + PadKeyboard::kRows * kKeyHeight + (PadKeyboard::kRows - 1) * kGap);
  m_area.x = (width - m_area.w) / 2;
  m_area.y = height - height / 25 - m_area.h;
  if (!wanted || m_area.y < 0 || !LabelsFit(scale, cellWidth)) return wasShown;
  Paint(*m_wanted, scale, cellWidth);
  m_painted = wanted;
  return true;
}

void PadKeyboardOverlay::Paint(const PadKeyboard& keyboard, int scale, int cellWidth) {
  m_pixels.assign(static_cast<std::size_t>(m_area.w) * static_cast<std::size_t>(m_area.h), kPanel);
  auto fill = [&](int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = y0; y < y0 + h; ++y) {
      std::uint32_t* row = m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_area.w;
      std::fill(row + x0, row + x0 + w, colour);
    }
  };
  const std::uint32_t selected = kOpaque | PixelOf(DefaultPalette()[9]);  // the VGA's light blue
  const auto keys = PadKeyboard::Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const PadKeyboard::Key& key = keys[i];
    const bool highlighted = static_cast<int>(i) == keyboard.Selected();
    const int x0 = scale * (kPadding + key.column * kGap) + key.column * cellWidth;
    const int y0 = scale * (kPadding + key.row * (kKeyHeight + kGap));
    const int w = KeyWidth(key.span, scale, cellWidth);
    const int h = scale * kKeyHeight;
    fill(x0, y0, w, h, highlighted ? selected : kKey);

    const std::string label = keyboard.Label(key);
    const int left = x0 + (w - static_cast<int>(label.size()) * kFont.Width() * scale) / 2;
    const int top = y0 + (h - kFont.Height() * scale) / 2;
    const std::uint32_t ink = highlighted ? kSelectedLabel : kLabel;
    for (std::size_t c = 0; c < label.size(); ++c) {
      const GlyphRows glyph = kFont.Glyph(static_cast<std::uint8_t>(label[c]));
      const int glyphLeft = left + static_cast<int>(c) * kFont.Width() * scale;
      for (int gy = 0; gy < kFont.Height(); ++gy) {
        for (int gx = 0; gx < kFont.Width(); ++gx) {
          if (glyph.Lit(gx, gy)) fill(glyphLeft + gx * scale, top + gy * scale, scale, scale, ink);
        }
      }
    }
  }
}

}  // namespace zef
