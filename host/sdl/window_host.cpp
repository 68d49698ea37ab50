#include "host/sdl/window_host.h"

#include <algorithm>

namespace zef {

WindowHost::WindowHost(Exchange& exchange, ToneTimeline& timeline, SoundHorizon& horizon, Recorder* recorder,
                       WallTime start)
    : m_exchange(exchange), m_timeline(timeline), m_horizon(horizon), m_recorder(recorder), m_pacer(start) {}

void WindowHost::ShowScreen(const Screen& screen, Micros time) {
  m_staged = screen;  // reuses the spare's storage
  // Due when the wall clock reaches the machine's moment of the change, as a monitor would show it: a
  // machine that has run ahead is seen on time, not early.
  m_exchange.PublishScreen(m_staged, m_pacer.WallAt(time));
}

void WindowHost::Stamp(const WallEvent& from, Micros deadline, InputEvent& event) {
  event.kind = from.kind;
  event.at = std::clamp(m_pacer.MachineAt(from.wall), m_floor, deadline);
  event.key = from.key;
  event.bytes = from.bytes;
  event.speed = from.speed;
  m_floor = event.at;
  if (m_recorder == nullptr) return;
  switch (from.kind) {
    case InputEvent::Kind::KeyPress: m_recorder->Press(event.at, from.key, from.bytes, from.note); break;
    case InputEvent::Kind::KeyRelease: m_recorder->Release(event.at, from.key); break;
    case InputEvent::Kind::Speed: m_recorder->Speed(event.at, from.speed); break;
    case InputEvent::Kind::Quit: break;
  }
}

bool WindowHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  m_floor = std::max(m_floor, now);
  m_pacer.Observe(now, SteadyClock::now());
  m_horizon.Report(now, deadline, m_pacer);
  for (;;) {
    // A busy machine sleeps only when it has got ahead of the wall clock; a waiting one until its deadline.
    std::optional<WallTime> until;
    if (deadline == kForever) {
      until = WallTime::max();
    } else if (deadline > now) {
      until = m_pacer.WallAt(deadline);
    } else if (m_pacer.TooFarAhead(now, SteadyClock::now())) {
      until = m_pacer.WallAt(now);
    }
    Exchange::Next next = m_exchange.Await(until);
    switch (next.kind) {
      case Exchange::Next::Kind::Timeout: return false;
      case Exchange::Next::Kind::Event:
        Stamp(next.event, deadline, event);
        return true;
      case Exchange::Next::Kind::Quit:
        event = InputEvent{InputEvent::Kind::Quit, m_floor, 0, {}, 1.0};
        return true;
      case Exchange::Next::Kind::Pause: {
        // The PC stands still from the moment of the pause: its clock, its tones, its program.
        const Micros at = std::clamp(m_pacer.MachineAt(next.pausedAt), m_floor, std::max(m_floor, deadline));
        m_horizon.Hold(at);
        const std::optional<WallTime> resumed = m_exchange.AwaitResume();
        if (!resumed) {
          event = InputEvent{InputEvent::Kind::Quit, at, 0, {}, 1.0};
          return true;
        }
        m_pacer.Anchor(*resumed, at);
        m_floor = at;
        m_horizon.Report(now, deadline, m_pacer);
        break;
      }
    }
  }
}

}  // namespace zef
