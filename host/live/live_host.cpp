#include "host/live/live_host.h"

#include <algorithm>

namespace zef {

LiveWait LiveHost::Waiting(Micros now, Micros end) const {
  // A busy machine sleeps only when it has got ahead of the wall clock; a waiting one until its end.
  LiveWait wait{now, end, m_pacer, std::nullopt};
  if (end == kForever) {
    wait.until = WallTime::max();
  } else if (end > now) {
    wait.until = m_pacer.WallAt(end);
  } else if (m_pacer.TooFarAhead(now, SteadyClock::now())) {
    wait.until = m_pacer.WallAt(now);
  }
  return wait;
}

void LiveHost::Stamp(const NextInput& from, Micros deadline, InputEvent& event) {
  event = from.event;
  // After the last moment the program was told nothing had come, so that a replay hands the event over
  // in this same call: one at that moment would end the earlier wait instead.
  const Micros earliest = std::max(m_floor, m_quiet + 1);
  event.at = std::clamp(m_pacer.MachineAt(from.wall), earliest, std::max(earliest, deadline));
  m_floor = event.at;
  if (m_recorder != nullptr) m_recorder->Record(event, from.note);
}

bool LiveHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  m_floor = std::max(m_floor, now);
  m_pacer.Observe(now, SteadyClock::now());
  // A replay's next event ends the wait at its machine time, as it ends the wait of a headless run.
  if (m_replay != nullptr && !m_replayed) {
    InputEvent next;
    if (m_replay->WaitForInput(now, deadline, next)) m_replayed = next;
  }
  const Micros end = m_replayed ? m_replayed->at : deadline;
  // An event that came at a look at the very moment by which nothing had come is the next look's.
  if (m_early) {
    if (deadline <= m_quiet) return false;
    Stamp(*m_early, deadline, event);
    m_early.reset();
    return true;
  }
  for (;;) {
    const NextInput next = Await(Waiting(now, end));
    switch (next.kind) {
      case NextInput::Kind::Timeout:
        if (!m_replayed) {
          m_quiet = std::max(m_quiet, deadline);
          return false;
        }
        event = *m_replayed;
        m_replayed.reset();
        m_floor = event.at;
        return true;
      case NextInput::Kind::Event:
        // A look at the very moment by which nothing had come: the event is the next look's.
        if (deadline <= m_quiet) {
          m_early = next;
          return false;
        }
        Stamp(next, deadline, event);
        return true;
      case NextInput::Kind::Quit: event = InputEvent{InputEvent::Kind::Quit, m_floor, 0, {}, 1.0}; return true;
      case NextInput::Kind::Rate:
        m_pacer.SetRate(next.wall, next.rate);
        break;
      case NextInput::Kind::Pause: {
        // The PC stands still from the moment of the pause: its clock, its tones, its program.
        const Micros at = std::clamp(m_pacer.MachineAt(next.wall), m_floor, std::max(m_floor, end));
        const std::optional<WallTime> resumed = AwaitResume(at);
        if (!resumed) {
          event = InputEvent{InputEvent::Kind::Quit, at, 0, {}, 1.0};
          return true;
        }
        m_pacer.Anchor(*resumed, at);
        m_floor = at;
        break;
      }
    }
  }
}

}  // namespace zef
