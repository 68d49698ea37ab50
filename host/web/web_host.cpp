#include "host/web/web_host.h"

#include <algorithm>

#include "host/web/page.h"
#include "host/web/web_keys.h"

namespace zef {

namespace {
// A busy program gives the browser a turn at least this often, so that it never misses a refresh.
constexpr auto kLongestTurn = std::chrono::milliseconds(12);
// A busy machine that got ahead sleeps until it is this far behind, then runs to catch up.
constexpr Micros kSlack = 10'000;
// While the speaker sounds, samples go out this often; the page plays them about 30 ms late.
constexpr int kSoundTurnMillis = 16;
constexpr int kLongestWaitMillis = 1'000;

int Millis(Micros micros) { return static_cast<int>(std::max<Micros>(0, micros) / 1000); }
}  // namespace

WebHost::WebHost(WallTime start, bool padPlayer, Recorder* recorder, Host* replay)
    : m_start(start),
      m_pacer(start),
      m_keys({.hostKeys = false, .padPlayer = padPlayer}),
      m_sound(page::SampleRate()),
      m_recorder(recorder),
      m_replay(replay),
      m_lastTurn(start) {
  page::DescribePadKeyboard(PadKeyboard::Keys());
}

void WebHost::Queue(std::vector<KeyAction>& actions) {
  for (KeyAction& action : actions) {
    if (action.kind == KeyAction::Kind::Key) m_pending.push_back(std::move(action.event));
  }
}

void WebHost::TakeKeys() {
  // A replay's keys are the recording's: the page's keys only steer the replay.
  if (m_replay != nullptr) return;
  std::vector<KeyAction> actions;
  for (page::KeyMessage message; page::NextKey(message);) TakePageKey(message, m_keys, actions);
  m_keys.TakePads(page::ReadPads(), actions);
  Queue(actions);
  ShowPadKeyboard();
}

void WebHost::ReadingLine(bool reading) {
  if (m_replay != nullptr) return;
  page::ReadingLine(reading);
  std::vector<KeyAction> actions;
  m_keys.ReadingLine(reading, actions);
  Queue(actions);
  ShowPadKeyboard();
}

void WebHost::ShowPadKeyboard() {
  const PadInput& pads = m_keys.Pads();
  const int shown = pads.KeyboardShown() ? pads.Keyboard().Selected() : -1;
  const bool upper = pads.Keyboard().Upper();
  if (shown == m_padKeyboardShown && upper == m_padKeyboardUpper) return;
  m_padKeyboardShown = shown;
  m_padKeyboardUpper = upper;
  page::ShowPadKeyboard(shown, upper);
}

void WebHost::Turn(Micros final, int millis) {
  // The program stands still while the browser has the thread: the next display refresh shows the screen
  // as it is now, with the blinks' phases of now.
  m_picture.Refresh(SteadyClock::now() - m_start);
  page::Sleep(millis);
  m_lastTurn = SteadyClock::now();
  m_sound.RenderTo(final);
  TakeKeys();
}

int WebHost::WaitingTurn(Micros due, Micros deadline) const {
  int millis = deadline == kForever ? kLongestWaitMillis : std::min(kLongestWaitMillis, Millis(deadline - due));
  if (m_sound.Sounding()) millis = std::min(millis, kSoundTurnMillis);
  const auto sinceStart = SteadyClock::now() - m_start;
  if (const auto blink = m_picture.NextBlink(sinceStart); blink.count() > 0) {
    millis = std::min(millis, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(blink - sinceStart).count()) + 1);
  }
  return millis;
}

void WebHost::SitOut(Micros at) {
  while (MustStandStill()) {
    page::Sleep(kLongestWaitMillis);
    if (m_replay != nullptr) m_controls = page::ReadReplayControls();
    if (m_controls.leave) break;
  }
  m_pacer.Anchor(SteadyClock::now(), at);
}

bool WebHost::FollowReplayControls(Micros at) {
  if (m_replay == nullptr) return false;
  const page::ReplayControls controls = page::ReadReplayControls();
  if (controls.rate != m_controls.rate) {
    m_pacer.SetRate(SteadyClock::now(), controls.rate);
    m_sound.Mute(controls.rate != 1, at);
  }
  m_controls = controls;
  return m_controls.leave;
}

bool WebHost::NothingBy(Micros deadline) {
  m_quiet = std::max(m_quiet, deadline);
  return false;
}

bool WebHost::TakeReplayed(InputEvent& event) {
  event = std::move(*m_replayed);
  m_replayed.reset();
  m_floor = event.at;
  return true;
}

bool WebHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  m_floor = std::max(m_floor, now);
  m_pacer.Observe(now, SteadyClock::now());
  page::WaitingForKeys(deadline == kForever && m_replay == nullptr);
  // A replay's next event ends the wait at its machine time, as it ends the wait of a headless run.
  if (m_replay != nullptr && !m_replayed) {
    InputEvent next;
    if (m_replay->WaitForInput(now, deadline, next)) m_replayed = std::move(next);
  }
  const Micros end = m_replayed ? m_replayed->at : deadline;
  for (;;) {
    if (FollowReplayControls(m_floor)) {
      event = InputEvent{InputEvent::Kind::Quit, m_floor, 0, {}, 1.0};
      return true;
    }
    if (MustStandStill()) SitOut(m_floor);
    // An event comes after the last moment the program was told nothing had come, so that a replay
    // hands it over in this same call: one at that moment would end the earlier wait instead.
    if (!m_pending.empty() && deadline > m_quiet) {
      event = std::move(m_pending.front());
      m_pending.pop_front();
      const Micros earliest = std::max(m_floor, m_quiet + 1);
      event.at = std::clamp(m_pacer.MachineAt(SteadyClock::now()), earliest, std::max(earliest, deadline));
      m_floor = event.at;
      if (m_recorder != nullptr) m_recorder->Record(event);
      return true;
    }
    const WallTime wall = SteadyClock::now();
    const Micros due = m_pacer.MachineAt(wall);
    if (end <= now) {
      if (m_replayed) return TakeReplayed(event);
      if (m_pacer.TooFarAhead(now, wall)) {
        Turn(now, Millis(now - due + kSlack));
      } else if (wall - m_lastTurn >= kLongestTurn) {
        Turn(now, 0);
      } else {
        return NothingBy(deadline);
      }
      continue;
    }
    if (end != kForever && due >= end) return m_replayed ? TakeReplayed(event) : NothingBy(deadline);
    // A waiting machine: time runs with the wall clock up to the deadline.
    Turn(std::clamp(due, now, end), WaitingTurn(due, end));
  }
}

void WebHost::Finish(Micros now) {
  page::WaitingForKeys(false);
  page::ShowPadKeyboard(-1, false);
  m_sound.RenderTo(now);
  m_picture.Refresh(SteadyClock::now() - m_start);
}

}  // namespace zef
