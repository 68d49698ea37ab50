#include "host/web/web_picture.h"

#include "host/render/blink.h"
#include "host/web/page.h"

namespace zef {

void WebPicture::Published(const Screen& screen) {
  m_screen = &screen;
  m_changed = true;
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

  RenderScreen(*m_screen, phases, m_image);
  const std::size_t pixels = static_cast<std::size_t>(m_image.width) * static_cast<std::size_t>(m_image.height);
  m_rgba.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    m_rgba[i * 4] = m_image.rgb[i * 3];
    m_rgba[i * 4 + 1] = m_image.rgb[i * 3 + 1];
    m_rgba[i * 4 + 2] = m_image.rgb[i * 3 + 2];
    m_rgba[i * 4 + 3] = 255;
  }
  const Rgb6 border = m_screen->palette[m_screen->border];
  page::Present(m_rgba.data(), m_image.width, m_image.height,
                (std::uint32_t{Level8(border.r)} << 16) | (std::uint32_t{Level8(border.g)} << 8) | Level8(border.b));
}

}  // namespace zef
