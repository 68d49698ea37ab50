// The pad's on-screen keyboard as the window paints it, checked by its pixels: where it lies over the
// picture, its keys (the wide ones spanning their columns), the highlight, the labels in the PC's font
// and in the keyboard's case, and painting again only when something changed.
#include <gtest/gtest.h>

#include <string>

#include "console/font.h"
#include "host/live/pad_keyboard_overlay.h"

namespace zef {
namespace {

constexpr std::uint32_t kLightBlue = 0xFF5555FF, kKey = 0xFF22222A, kLabel = 0xFFC8C8D0, kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kPanel = 0xD9101018;

// At the default window's picture, 960 x 720: the font at its own size, keys 72 x 22 pixels with gaps
// of 3, inside a margin of 6.
constexpr int kWidth = 960, kHeight = 720, kCell = 72, kKeyHeight = 22, kGap = 3, kMargin = 6;

std::uint32_t At(const PadKeyboardOverlay& overlay, int x, int y) {
  const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(y) * overlay.Area().w + x;
  return overlay.Pixels()[index];
}

// The keys along a row as letters, each column's middle and each gap between two columns, a line
// above the labels: 'B' the highlighted key, 'k' another key, '.' the panel between keys.
std::string Row(const PadKeyboardOverlay& overlay, int row) {
  const int y = kMargin + row * (kKeyHeight + kGap) + 1;
  std::string out;
  for (int column = 0; column < PadKeyboard::kColumns; ++column) {
    const int left = kMargin + column * (kCell + kGap);
    for (const int x : {left + kCell / 2, left + kCell + 1}) {
      if (x == left + kCell + 1 && column == PadKeyboard::kColumns - 1) break;
      const std::uint32_t pixel = At(overlay, x, y);
      out += pixel == kLightBlue ? 'B' : pixel == kKey ? 'k' : pixel == kPanel ? '.' : '?';
    }
  }
  return out;
}

// Whether the key whose cell starts at (x, y) in the overlay shows `label` in the 8 x 16 font at
// `scale`, centred, in `ink` on `paper`.
bool ShowsLabel(const PadKeyboardOverlay& overlay, int x, int y, int width, int height, const std::string& label,
                int scale, std::uint32_t ink, std::uint32_t paper) {
  const BitmapFont& font = font::kFont8x16;
  const int left = x + (width - static_cast<int>(label.size()) * font.Width() * scale) / 2;
  const int top = y + (height - font.Height() * scale) / 2;
  for (std::size_t c = 0; c < label.size(); ++c) {
    const GlyphRows glyph = font.Glyph(static_cast<std::uint8_t>(label[c]));
    for (int gy = 0; gy < font.Height() * scale; ++gy) {
      for (int gx = 0; gx < font.Width() * scale; ++gx) {
        const int px = left + static_cast<int>(c) * font.Width() * scale + gx;
        if (At(overlay, px, top + gy) != (glyph.Lit(gx / scale, gy / scale) ? ink : paper)) return false;
      }
    }
  }
  return true;
}

PadKeyboardOverlay Fitted(const PadKeyboard& keyboard, int width = kWidth, int height = kHeight) {
  PadKeyboardOverlay overlay;
  EXPECT_TRUE(overlay.Show(&keyboard));
  EXPECT_TRUE(overlay.Fit(width, height));
  return overlay;
}

TEST(PadKeyboardOverlay, LiesCentredOverTheLowerPartOfThePicture) {
  const PadKeyboardOverlay overlay = Fitted(PadKeyboard());
  ASSERT_TRUE(overlay.Shown());
  const Rect area = overlay.Area();
  // Ten keys and nine gaps in a margin across; five rows down; its foot 28 lines (a 25th) above the picture's.
  EXPECT_EQ(area, (Rect{100, 558, 759, 134}));
  EXPECT_EQ(At(overlay, 0, 0), kPanel) << "dark, and the picture shows through";
}

TEST(PadKeyboardOverlay, TenColumnsOfKeysTheWideOnesSpanningThem) {
  const PadKeyboardOverlay overlay = Fitted(PadKeyboard());
  EXPECT_EQ(Row(overlay, 0), "B.k.k.k.k.k.k.k.k.k");
  EXPECT_EQ(Row(overlay, 3), "k.k.k.k.k.k.k.k.k.k");
  // Shift, Space, Back, Enter.
  EXPECT_EQ(Row(overlay, 4), "kkk.kkkkkkk.kkk.kkk");
}

TEST(PadKeyboardOverlay, TheHighlightFollowsTheKeyboard) {
  PadKeyboard keyboard;
  keyboard.Move(0, -1);  // to the bottom row: Shift
  keyboard.Move(1, 0);   // Space
  const PadKeyboardOverlay overlay = Fitted(keyboard);
  EXPECT_EQ(Row(overlay, 0), "k.k.k.k.k.k.k.k.k.k");
  EXPECT_EQ(Row(overlay, 4), "kkk.BBBBBBB.kkk.kkk");
}

TEST(PadKeyboardOverlay, LabelsInThePcsFontLettersInTheKeyboardsCase) {
  PadKeyboard keyboard;
  const int rowTop = kMargin + (kKeyHeight + kGap);  // the letters' first row
  const int keyW = kMargin + 1 * (kCell + kGap);     // its second key
  PadKeyboardOverlay overlay = Fitted(keyboard);
  EXPECT_TRUE(ShowsLabel(overlay, kMargin, kMargin, kCell, kKeyHeight, "1", 1, kWhite, kLightBlue)) << "highlighted";
  EXPECT_TRUE(ShowsLabel(overlay, keyW, rowTop, kCell, kKeyHeight, "W", 1, kLabel, kKey));
  const int shiftTop = kMargin + 4 * (kKeyHeight + kGap);
  EXPECT_TRUE(ShowsLabel(overlay, kMargin, shiftTop, 2 * kCell + kGap, kKeyHeight, "Shift", 1, kLabel, kKey));

  keyboard.Press(PadKeyboard::Action::Shift);
  EXPECT_TRUE(overlay.Show(&keyboard));
  EXPECT_TRUE(overlay.Fit(kWidth, kHeight));
  EXPECT_TRUE(ShowsLabel(overlay, keyW, rowTop, kCell, kKeyHeight, "w", 1, kLabel, kKey));
}

TEST(PadKeyboardOverlay, ABigPictureHasTheFontAtAWholeMultiple) {
  // Fullscreen at 1920 x 1080: a 1440 x 1080 picture, the font twice its size.
  const PadKeyboardOverlay overlay = Fitted(PadKeyboard(), 1440, 1080);
  const int cell = (1152 - 2 * (2 * kMargin + 9 * kGap)) / 10;
  EXPECT_EQ(overlay.Area().h, 2 * (2 * kMargin + 5 * kKeyHeight + 4 * kGap));
  EXPECT_TRUE(ShowsLabel(overlay, 2 * kMargin, 2 * kMargin, cell, 2 * kKeyHeight, "1", 2, kWhite, kLightBlue));
}

TEST(PadKeyboardOverlay, PaintsAgainOnlyWhenSomethingChanged) {
  PadKeyboard keyboard;
  PadKeyboardOverlay overlay;
  EXPECT_FALSE(overlay.Show(nullptr)) << "none wanted, none painted";
  EXPECT_FALSE(overlay.Fit(kWidth, kHeight));
  EXPECT_TRUE(overlay.Show(&keyboard));
  EXPECT_TRUE(overlay.Fit(kWidth, kHeight));
  EXPECT_FALSE(overlay.Show(&keyboard)) << "the same keys";
  EXPECT_FALSE(overlay.Fit(kWidth, kHeight));
  EXPECT_TRUE(overlay.Fit(kWidth / 2, kHeight / 2)) << "a smaller window";
  keyboard.Move(1, 0);
  EXPECT_TRUE(overlay.Show(&keyboard)) << "the highlight moved";
  EXPECT_TRUE(overlay.Stale());
  EXPECT_TRUE(overlay.Fit(kWidth / 2, kHeight / 2));
  EXPECT_FALSE(overlay.Stale());
  EXPECT_TRUE(overlay.Show(nullptr));
  EXPECT_TRUE(overlay.Fit(kWidth / 2, kHeight / 2)) << "it went";
  EXPECT_FALSE(overlay.Shown());
}

TEST(PadKeyboardOverlay, APictureTooSmallForItsLabelsShowsNone) {
  const PadKeyboard keyboard;
  PadKeyboardOverlay overlay;
  overlay.Show(&keyboard);
  EXPECT_FALSE(overlay.Fit(200, 150));
  EXPECT_FALSE(overlay.Shown());
  // The window's smallest picture still has it.
  EXPECT_TRUE(overlay.Fit(320, 240));
  EXPECT_TRUE(overlay.Shown());
}

}  // namespace
}  // namespace zef
