#include "host/web/web_picture.h"

#include "host/web/page_picture.h"

namespace zef {

void WebPicture::Refresh(std::chrono::nanoseconds sinceStart) {
  if (m_screen == nullptr || (!m_changed && !m_blinks.Changed(sinceStart))) return;
  m_changed = false;

  const ScreenPainter::Damage& damage = m_painter.Paint(*m_screen, m_blinks.Draw(sinceStart));
  if (damage.border) page::ShowBorder(PixelOf(m_screen->palette[m_screen->border]));
  if (damage.areas.empty()) return;
  // The painter paints in the canvas's byte order: its rows go to the page as they are.
  const int first = damage.areas.front().y;
  const int end = damage.areas.back().y + damage.areas.back().h;
  page::Present(m_painter.Pixels(), m_painter.Width(), m_painter.Height(), first, end);
}

}  // namespace zef
