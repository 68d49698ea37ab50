#include "host/web/web_picture.h"

#include <cstring>

#include "host/render/blink.h"
#include "host/web/page.h"

namespace zef {

void WebPicture::Published(const Screen& screen) {
  m_screen = &screen;
  m_changed = true;
  for (Picture& picture : m_pictures) picture.rendered = false;
}

std::chrono::nanoseconds WebPicture::NextBlink(std::chrono::nanoseconds sinceStart) const {
  if (m_screen == nullptr) return std::chrono::nanoseconds::zero();
  return BlinkClock::NextChange(sinceStart, WhatBlinks(*m_screen));
}

WebPicture::Picture& WebPicture::PictureFor(const RenderOptions& phases) {
  Picture& picture = m_pictures[(phases.cursorVisible ? 2 : 0) + (phases.blinkVisible ? 1 : 0)];
  if (picture.rendered) return picture;
  RenderScreen(*m_screen, phases, m_image);
  const std::size_t pixels = static_cast<std::size_t>(m_image.width) * static_cast<std::size_t>(m_image.height);
  picture.rgba.resize(pixels * 4);
  // Through local pointers: a store of a byte may alias anything, the vectors' own pointers included.
  const std::uint8_t* from = m_image.rgb.data();
  std::uint8_t* to = picture.rgba.data();
  for (std::size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = 255;
  }
  picture.rendered = true;
  return picture;
}

void WebPicture::Refresh(std::chrono::nanoseconds sinceStart) {
  if (m_screen == nullptr) return;
  const Blinking blinking = WhatBlinks(*m_screen);
  const RenderOptions phases = BlinkClock::PhasesAt(sinceStart);
  const bool blinked = (blinking.cursor && phases.cursorVisible != m_phases.cursorVisible) ||
                       (blinking.characters && phases.blinkVisible != m_phases.blinkVisible);
  if (!m_changed && !blinked) return;
  m_changed = false;
  m_phases = phases;

  const Picture& picture = PictureFor(phases);
  const int width = m_image.width;
  const int height = m_image.height;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Only the rows that differ from what the canvas holds are drawn.
  int first = 0;
  int last = height;
  if (m_shownWidth == width && m_shown.size() == picture.rgba.size()) {
    auto same = [&](int row) {
      const std::size_t at = static_cast<std::size_t>(row) * rowBytes;
      return std::memcmp(picture.rgba.data() + at, m_shown.data() + at, rowBytes) == 0;
    };
    while (first < height && same(first)) ++first;
    while (last > first && same(last - 1)) --last;
  }
  if (first == last) return;
  m_shown.resize(picture.rgba.size());
  std::memcpy(m_shown.data() + static_cast<std::size_t>(first) * rowBytes,
              picture.rgba.data() + static_cast<std::size_t>(first) * rowBytes,
              static_cast<std::size_t>(last - first) * rowBytes);
  m_shownWidth = width;
  const Rgb6 border = m_screen->palette[m_screen->border];
  page::Present(m_shown.data(), width, height, first, last,
                (std::uint32_t{Level8(border.r)} << 16) | (std::uint32_t{Level8(border.g)} << 8) | Level8(border.b));
}

}  // namespace zef
