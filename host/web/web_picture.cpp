#include "host/web/web_picture.h"

#include "host/render/blink.h"
#include "host/web/page.h"

namespace zef {

const Blinking& WebPicture::ScreenBlinking() const {
  if (!m_blinkingKnown) m_blinking = WhatBlinks(*m_screen);
  m_blinkingKnown = true;
  return m_blinking;
}

std::chrono::nanoseconds WebPicture::NextBlink(std::chrono::nanoseconds sinceStart) const {
  if (m_screen == nullptr) return std::chrono::nanoseconds::zero();
  return BlinkClock::NextChange(sinceStart, ScreenBlinking());
}

void WebPicture::Refresh(std::chrono::nanoseconds sinceStart) {
  if (m_screen == nullptr) return;
  const RenderOptions phases = BlinkClock::PhasesAt(sinceStart);
  if (!m_changed && !ScreenBlinking().Changes(m_phases, phases)) return;
  m_changed = false;
  m_phases = phases;

  const ScreenPainter::Damage& damage = m_painter.Paint(*m_screen, phases);
  if (damage.border) page::ShowBorder(m_painter.Border());
  if (damage.areas.empty()) return;
  const int width = m_painter.Width();
  const int first = damage.areas.front().y;
  const int end = damage.areas.back().y + damage.areas.back().h;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(end - first);
  m_rows.resize(count * 4);
  // Through local pointers: a store of a byte may alias anything, the vectors' own pointers included.
  const std::uint32_t* from = m_painter.Pixels() + static_cast<std::size_t>(width) * static_cast<std::size_t>(first);
  std::uint8_t* to = m_rows.data();
  for (std::size_t i = 0; i < count; ++i, to += 4) {
    const std::uint32_t pixel = from[i];
    to[0] = static_cast<std::uint8_t>(pixel >> 16);
    to[1] = static_cast<std::uint8_t>(pixel >> 8);
    to[2] = static_cast<std::uint8_t>(pixel);
    to[3] = 255;
  }
  page::Present(m_rows.data(), width, m_painter.Height(), first, end);
}

}  // namespace zef
