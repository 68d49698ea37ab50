#include "host/web/web_host.h"

#include <algorithm>

#include "host/web/page.h"

namespace zef {

namespace {
// A busy program gives the browser a turn at least this often, so that it never misses a refresh.
constexpr auto kLongestTurn = std::chrono::milliseconds(12);
}  // namespace

WebHost::WebHost(WallTime start)
    : m_start(start), m_pacer(start), m_sound(page::SampleRate()), m_lastTurn(start) {}

void WebHost::TakeKeys() {
  page::KeyMessage message;
  while (page::NextKey(message)) {
    if (std::optional<InputEvent> event = m_keys.Translate(message)) m_pending.push_back(std::move(*event));
  }
}

void WebHost::Turn(Micros final, int millis) {
  page::Yield(millis);
  m_lastTurn = SteadyClock::now();
  m_sound.RenderTo(final);
  if (const int refreshes = page::Refreshes(); refreshes != m_refreshes) {
    m_refreshes = refreshes;
    m_picture.Refresh(m_lastTurn - m_start);
  }
  TakeKeys();
}

void WebHost::SitOutHiddenTab(Micros at) {
  while (page::Hidden()) page::Yield(250);
  m_pacer.Anchor(SteadyClock::now(), at);
}

bool WebHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  m_floor = std::max(m_floor, now);
  m_pacer.Observe(now, SteadyClock::now());
  page::WaitingForKeys(deadline == kForever);
  for (;;) {
    if (page::Hidden()) SitOutHiddenTab(m_floor);
    if (!m_pending.empty()) {
      event = std::move(m_pending.front());
      m_pending.pop_front();
      event.time = std::clamp(m_pacer.MachineAt(SteadyClock::now()), m_floor, std::max(m_floor, deadline));
      m_floor = event.time;
      return true;
    }
    const WallTime wall = SteadyClock::now();
    const Micros due = m_pacer.MachineAt(wall);
    if (deadline <= now) {
      // A busy machine sleeps only when it has got ahead of the wall clock.
      if (m_pacer.TooFarAhead(now, wall)) {
        Turn(now, static_cast<int>((now - due) / 1000));
      } else if (wall - m_lastTurn >= kLongestTurn) {
        Turn(now, 0);
      } else {
        return false;
      }
      continue;
    }
    if (deadline != kForever && due >= deadline) return false;
    // A waiting machine: time runs with the wall clock up to the deadline, in turns of a frame or less.
    const Micros until = deadline == kForever ? due + 16'000 : std::min(deadline, due + 16'000);
    Turn(std::clamp(due, now, deadline), static_cast<int>(std::max<Micros>(0, until - due) / 1000));
  }
}

void WebHost::Finish(Micros now) {
  page::WaitingForKeys(false);
  m_sound.RenderTo(now);
  m_picture.Refresh(SteadyClock::now() - m_start);
}

}  // namespace zef
