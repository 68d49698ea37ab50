/*
 * Plays a script of commands as the keyboard of a machine whose time is virtual. Each wait for
 * input works through the commands from m_next on, and m_notBefore carries the earliest time of
 * the next one between calls. A command due after the deadline stays in place for a later call,
 * and the wait reports false.
 */
#include "host/headless/headless_host.h"

#include <algorithm>

#include "console/program_end.h"
#include "host/script/recorder.h"

namespace zef {

HeadlessHost::HeadlessHost(Script script, HeadlessOptions options)
    : m_script(std::move(script)), m_options(std::move(options)) {}

bool HeadlessHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  using Kind = ScriptCommand::Kind;
  while (m_next < m_script.commands.size()) {
    const ScriptCommand& command = m_script.commands[m_next];
    const Micros at = std::max(now, m_notBefore);
    switch (command.kind) {
      case Kind::Wait:
        // The wait is used up at once, even past the deadline: at 2,000,000 a wait of 500,000
        // holds the next key until 2,500,000, however many calls that takes.
        m_notBefore = at + command.micros;
        ++m_next;
        continue;
      case Kind::At:
        // A time already past changes nothing, since the schedule never runs backwards.
        m_notBefore = std::max(at, command.micros);
        ++m_next;
        continue;
      case Kind::Idle:
        // Done once the program waits for a key with no time limit; until then, time runs on.
        if (deadline != kForever) return LetTimePass(deadline);
        m_notBefore = at;
        ++m_next;
        continue;
      case Kind::Snap:
        if (at > deadline) return LetTimePass(deadline);
        Snap(m_script.snapNames[command.snap], at);
        ++m_next;
        continue;
      case Kind::Speed:
        if (at > deadline) return LetTimePass(deadline);
        event.kind = InputEvent::Kind::Speed;
        event.at = at;
        event.speed = command.speed;
        ++m_next;
        return true;
      case Kind::Press:
      case Kind::Release:
        if (at > deadline) return LetTimePass(deadline);
        // Here LetTimePass always throws, so an endless wait cannot deliver a key beyond the
        // limit.
        if (at > m_options.maxTime) return LetTimePass(at);
        event.kind = command.kind == Kind::Press ? InputEvent::Kind::KeyPress : InputEvent::Kind::KeyRelease;
        event.at = at;
        event.key = command.key;
        event.bytes = command.Bytes();
        m_notBefore = at;
        ++m_next;
        return true;
    }
  }
  if (deadline == kForever) {
    throw ProgramEnd{kWaitingForAKey, "the program is waiting for a key and the script has ended"};
  }
  return LetTimePass(deadline);
}

bool HeadlessHost::LetTimePass(Micros deadline) const {
  // A deadline exactly on the limit still passes.
  if (deadline > m_options.maxTime) {
    throw ProgramEnd{4, "the machine time limit (--max-time) ran out"};
  }
  return false;
}

void HeadlessHost::Snap(const std::string& name, Micros at) {
  if (!m_options.snap || m_screen == nullptr) return;
  if (const Result<void> written = m_options.snap(*m_screen, at, name); !written) {
    // A failed snap is only noted; the run goes on.
    m_problems.push_back(written.Error());
  }
}

}  // namespace zef
