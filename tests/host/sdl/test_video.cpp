#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/sdl/video.h"
#include "support/canvas.h"

namespace zef {
namespace {

using Rgb = std::array<int, 3>;

// A window on SDL's dummy display, whose pixels are plain memory: drawn by the CPU into them, or by SDL's
// renderer (there its software one, which draws into the same memory).
class VideoTest : public ::testing::TestWithParam<VideoOptions::Drawing> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    VideoOptions options;
    options.drawing = GetParam();
    Result<std::unique_ptr<Video>> video = Video::Open(options);
    ASSERT_TRUE(video) << video.Error();
    m_video = std::move(*video);
  }
  void TearDown() override {
    m_video.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Surface* Surface() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  }
  Rgb At(int x, int y) {
    SDL_Surface* s = Surface();
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return {r, g, b};
  }
  std::vector<Uint8> Pixels() {
    SDL_Surface* s = Surface();
    const auto* p = static_cast<const Uint8*>(s->pixels);
    return {p, p + static_cast<std::ptrdiff_t>(s->h) * s->pitch};
  }

  std::unique_ptr<Video> m_video;
};

TEST_P(VideoTest, TheOverscanShowsTheBorderColourAroundThePicture) {
  Screen screen = testing::EmptyTextScreen();
  screen.border = 1;
  m_video->Show(screen, {}, false);
  ASSERT_NE(Surface(), nullptr);
  EXPECT_EQ(Surface()->w, 984);
  EXPECT_EQ(At(0, 0), (Rgb{0, 0, 170}));
  EXPECT_EQ(At(11, 400), (Rgb{0, 0, 170}));
  EXPECT_EQ(At(983, 743), (Rgb{0, 0, 170}));
  EXPECT_EQ(At(12, 12), (Rgb{0, 0, 0}));
}

TEST_P(VideoTest, The320By200PixelsAreShownTallerThanWide) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  screen.PixelAt(0, 0) = 14;  // yellow
  m_video->Show(screen, {}, false);
  // Three window pixels across, three and three fifths down: 960 x 720 for 320 x 200.
  const Rgb yellow = {255, 255, 85};
  EXPECT_EQ(At(12, 12), yellow);
  EXPECT_EQ(At(14, 12), yellow);
  EXPECT_EQ(At(15, 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(12, 14), yellow);
  EXPECT_EQ(At(12, 17), (Rgb{0, 0, 0}));
}

TEST_P(VideoTest, RepaintingWhatChangedLooksTheSameAsRepaintingEverything) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  for (int x = 0; x < 320; ++x) screen.PixelAt(x, 100) = 2;
  m_video->Show(screen, {}, false);
  screen.PixelAt(40, 30) = 14;
  screen.PixelAt(300, 190) = 40;
  for (int y = 0; y < 200; ++y) screen.PixelAt(160, y) = 27;
  m_video->Show(screen, {}, false);
  const std::vector<Uint8> partial = Pixels();
  m_video->Show(screen, {}, true);
  EXPECT_TRUE(Pixels() == partial);
}

TEST_P(VideoTest, TheCursorBlinksInPlace) {
  Screen screen = testing::EmptyTextScreen();
  screen.cursorShown = true;
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  m_video->Show(screen, {.blinkVisible = true, .cursorVisible = true}, false);
  // The underline: the two bottom scan lines of the 9 x 16 cell, 1.8 window pixels each; the cell's
  // 15th line is 26 pixels down.
  EXPECT_EQ(At(14, 12 + 26), (Rgb{170, 170, 170}));
  m_video->Show(screen, {.blinkVisible = true, .cursorVisible = false}, false);
  EXPECT_EQ(At(14, 12 + 26), (Rgb{0, 0, 0}));
}

// SDL's software renderer blends in 256ths, a level or two from the exact mix.
bool Near(const Rgb& a, const Rgb& b) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > 2) return false;
  }
  return true;
}

// In the default window's picture, 960 x 720 at (12, 12), the pad's keyboard lies 759 x 134 pixels at
// (112, 570); its first key, the highlighted 1, 72 x 22 at (118, 576); between its second and third
// rows of keys, lines 624 and 625 are the panel's.
TEST_P(VideoTest, ThePadsKeyboardShowsOverTheLowerPartOfThePicture) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  for (int x = 0; x < 320; ++x) screen.PixelAt(x, 170) = 14;  // yellow, fully so on lines 625 and 626 of the window
  m_video->Show(screen, {}, false);
  const std::vector<Uint8> without = Pixels();

  const PadKeyboard keyboard;
  EXPECT_TRUE(m_video->ShowPadKeyboard(&keyboard));
  EXPECT_TRUE(m_video->Show(screen, {}, false)) << "the keyboard alone is something new to show";
  EXPECT_FALSE(m_video->ShowPadKeyboard(&keyboard));
  EXPECT_EQ(At(119, 577), (Rgb{85, 85, 255})) << "the highlighted key in light blue";
  EXPECT_TRUE(Near(At(113, 571), {14, 14, 20})) << "the dark panel over black";
  // The yellow shows through the panel, dimmed: 15% of (255, 255, 85) and 85% of (16, 16, 24).
  EXPECT_TRUE(Near(At(500, 625), {52, 52, 33}));
  EXPECT_EQ(At(111, 625), (Rgb{255, 255, 85})) << "beside it the picture as it was";

  EXPECT_TRUE(m_video->ShowPadKeyboard(nullptr));
  EXPECT_TRUE(m_video->Show(screen, {}, false));
  EXPECT_TRUE(Pixels() == without) << "gone, the picture is as it was";
}

TEST_P(VideoTest, WhatChangedUnderThePadsKeyboardLooksAsIfAllWereRepainted) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  PadKeyboard keyboard;
  m_video->ShowPadKeyboard(&keyboard);
  m_video->Show(screen, {}, false);
  for (int x = 0; x < 320; ++x) screen.PixelAt(x, 170) = 14;
  screen.PixelAt(160, 160) = 40;
  m_video->Show(screen, {}, false);
  keyboard.Move(1, 0);
  m_video->ShowPadKeyboard(&keyboard);
  m_video->Show(screen, {}, false);
  const std::vector<Uint8> partial = Pixels();
  m_video->Show(screen, {}, true);
  EXPECT_TRUE(Pixels() == partial);
}

INSTANTIATE_TEST_SUITE_P(Drawing, VideoTest,
                         ::testing::Values(VideoOptions::Drawing::Surface, VideoOptions::Drawing::Renderer),
                         [](const auto& info) {
                           return info.param == VideoOptions::Drawing::Surface ? "Surface" : "Renderer";
                         });

}  // namespace
}  // namespace zef
