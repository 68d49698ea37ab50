#pragma once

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

 private:
  const Screen* m_screen = nullptr;
  bool m_changed = false;
  RenderOptions m_phases;
  RgbImage m_image;
  std::vector<std::uint8_t> m_rgba;
};

}  // namespace zef
