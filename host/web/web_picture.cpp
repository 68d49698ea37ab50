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
  if (damage.border) page::ShowBorder(PixelOf(m_screen->palette[m_screen->border]));
  if (damage.areas.empty()) return;
  // The painter paints in the canvas's byte order: its rows go to the page as they are.
  const int first = damage.areas.front().y;
  const int end = damage.areas.back().y + damage.areas.back().h;
  page::Present(m_painter.Pixels(), m_painter.Width(), m_painter.Height(), first, end);
}

}  // namespace zef
