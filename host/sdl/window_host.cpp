#include "host/sdl/window_host.h"

#include <algorithm>

namespace zef {

WindowHost::WindowHost(Exchange& exchange, ToneTimeline& timeline, SoundHorizon& horizon, Recorder* recorder,
                       WallTime start, Host* replay)
    : m_exchange(exchange),
      m_timeline(timeline),
      m_horizon(horizon),
      m_recorder(recorder),
      m_replay(replay),
      m_pacer(start) {}

void WindowHost::ShowScreen(const Screen& screen, Micros time) {
  m_staged = screen;  // reuses the spare's storage
  // Due when the wall clock reaches the machine's moment of the change, as a monitor would show it: a
  // machine that has run ahead is seen on time, not early.
  m_exchange.PublishScreen(m_staged, m_pacer.WallAt(time));
}

void WindowHost::Stamp(const WallEvent& from, Micros deadline, InputEvent& event) {
  event = from.event;
  // After the last moment the program was told nothing had come, so that a replay hands the event over
  // in this same call: one at that moment would end the earlier wait instead.
  const Micros earliest = std::max(m_floor, m_quiet + 1);
  event.at = std::clamp(m_pacer.MachineAt(from.wall), earliest, std::max(earliest, deadline));
  m_floor = event.at;
  if (m_recorder != nullptr) m_recorder->Record(event, from.note);
}

bool WindowHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  m_floor = std::max(m_floor, now);
  m_pacer.Observe(now, SteadyClock::now());
  // A replay's next event ends the wait at its machine time, as it ends the wait of a headless run.
  if (m_replay != nullptr && !m_replayed) {
    InputEvent next;
    if (m_replay->WaitForInput(now, deadline, next)) m_replayed = next;
  }
  const Micros end = m_replayed ? m_replayed->at : deadline;
  if (m_early && deadline > m_quiet) {
    Stamp(*m_early, deadline, event);
    m_early.reset();
    return true;
  }
  m_horizon.Report(now, end, m_pacer);
  for (;;) {
    // A busy machine sleeps only when it has got ahead of the wall clock; a waiting one until its deadline.
    std::optional<WallTime> until;
    if (end == kForever) {
      until = WallTime::max();
    } else if (end > now) {
      until = m_pacer.WallAt(end);
    } else if (m_pacer.TooFarAhead(now, SteadyClock::now())) {
      until = m_pacer.WallAt(now);
    }
    Exchange::Next next = m_exchange.Await(until);
    switch (next.kind) {
      case Exchange::Next::Kind::Timeout:
        if (!m_replayed) {
          m_quiet = std::max(m_quiet, deadline);
          return false;
        }
        event = *m_replayed;
        m_replayed.reset();
        m_floor = event.at;
        return true;
      case Exchange::Next::Kind::Event:
        // A look at the very moment by which nothing had come: the event is the next look's.
        if (deadline <= m_quiet) {
          m_early = next.event;
          return false;
        }
        Stamp(next.event, deadline, event);
        return true;
      case Exchange::Next::Kind::Quit:
        event = InputEvent{InputEvent::Kind::Quit, m_floor, 0, {}, 1.0};
        return true;
      case Exchange::Next::Kind::Pause: {
        // The PC stands still from the moment of the pause: its clock, its tones, its program.
        const Micros at = std::clamp(m_pacer.MachineAt(next.pausedAt), m_floor, std::max(m_floor, end));
        m_horizon.Hold(at);
        const std::optional<WallTime> resumed = m_exchange.AwaitResume();
        if (!resumed) {
          event = InputEvent{InputEvent::Kind::Quit, at, 0, {}, 1.0};
          return true;
        }
        m_pacer.Anchor(*resumed, at);
        m_floor = at;
        m_horizon.Report(now, end, m_pacer);
        break;
      }
    }
  }
}

}  // namespace zef
