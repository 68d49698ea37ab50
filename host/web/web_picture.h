#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "host/render/frame.h"

namespace zef {

// The canvas: at each display refresh it shows the latest screen the program has published, drawn only
// when that screen or a blink phase has changed. The picture is the window's: host/render's RenderScreen
// with the VGA's blink rates; the page scales it and puts the border around it.
class WebPicture {
 public:
  // The console's screen, which stays current; it changed.
  void Published(const Screen& screen);
  // A display refresh at `sinceStart` after the monitor came on: draws the canvas if anything changed.
  void Refresh(std::chrono::nanoseconds sinceStart);
  // Whether a screen is waiting to be drawn.
  bool Changed() const { return m_changed; }
  // The next moment after `sinceStart` at which something on the screen blinks; zero when nothing does.
  std::chrono::nanoseconds NextBlink(std::chrono::nanoseconds sinceStart) const;

 private:
  // The canvas pixels of the current screen in one combination of the blink phases, rendered once.
  struct Picture {
    bool rendered = false;
    std::vector<std::uint8_t> rgba;
  };
  Picture& PictureFor(const RenderOptions& phases);

  const Screen* m_screen = nullptr;
  bool m_changed = false;
  RenderOptions m_phases;
  RgbImage m_image;
  std::array<Picture, 4> m_pictures;  // by cursor lit and characters shown: a blink redraws nothing
  std::vector<std::uint8_t> m_shown;  // what the canvas holds, to draw only the rows that differ
  int m_shownWidth = 0;
};

}  // namespace zef
