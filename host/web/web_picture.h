#pragma once

#include <chrono>
#include <cstdint>

#include "console/screen.h"
#include "host/render/blink.h"
#include "host/render/frame.h"
#include "host/render/screen_painter.h"

namespace zef {

// The canvas: the window's picture (host/render's ScreenPainter with the VGA's blinks), of which the
// page is handed only the rows that changed and the border when its colour changes, to be drawn at the
// next display refresh.
class WebPicture {
 public:
  // The console's screen, which stays current; it changed.
  void Published(const Screen& screen) {
    m_screen = &screen;
    m_changed = true;
    m_blinks.Show(screen);
  }
  // The screen as it stands at `sinceStart` after the monitor came on: whatever changed goes to the page.
  void Refresh(std::chrono::nanoseconds sinceStart);
  // The next moment after `sinceStart` at which something on the screen blinks; zero when nothing does.
  std::chrono::nanoseconds NextBlink(std::chrono::nanoseconds sinceStart) const {
    return m_blinks.NextChange(sinceStart);
  }

 private:
  const Screen* m_screen = nullptr;
  bool m_changed = false;
  ShownBlinks m_blinks;
  ScreenPainter m_painter{PixelOrder::Rgba};
};

}  // namespace zef
