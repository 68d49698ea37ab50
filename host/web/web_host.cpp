#include "host/web/web_host.h"

#include <algorithm>

#include "host/web/page.h"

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

WebHost::WebHost(WallTime start, bool padPlayer)
    : m_start(start), m_pacer(start), m_keys(padPlayer), m_sound(page::SampleRate()), m_lastTurn(start) {
  page::DescribePadKeyboard(PadKeyboard::Keys());
}

void WebHost::TakeKeys() {
  page::KeyMessage message;
  while (page::NextKey(message)) {
    if (std::optional<InputEvent> event = m_keys.Translate(message)) m_pending.push_back(std::move(*event));
  }
  std::vector<InputEvent> pads;
  m_keys.Pads(page::ReadPads(), pads);
  for (InputEvent& event : pads) m_pending.push_back(std::move(event));
  ShowPadKeyboard();
}

void WebHost::ReadingLine(bool reading) {
  page::ReadingLine(reading);
  std::vector<InputEvent> events;
  m_keys.ReadingLine(reading, events);
  for (InputEvent& event : events) m_pending.push_back(std::move(event));
  ShowPadKeyboard();
}

void WebHost::ShowPadKeyboard() {
  const PadInput& pads = m_keys.PadTyping();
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

void WebHost::SitOutHiddenTab(Micros at) {
  while (page::Hidden()) page::Sleep(kLongestWaitMillis);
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
      event.at = std::clamp(m_pacer.MachineAt(SteadyClock::now()), m_floor, std::max(m_floor, deadline));
      m_floor = event.at;
      return true;
    }
    const WallTime wall = SteadyClock::now();
    const Micros due = m_pacer.MachineAt(wall);
    if (deadline <= now) {
      if (m_pacer.TooFarAhead(now, wall)) {
        Turn(now, Millis(now - due + kSlack));
      } else if (wall - m_lastTurn >= kLongestTurn) {
        Turn(now, 0);
      } else {
        return false;
      }
      continue;
    }
    if (deadline != kForever && due >= deadline) return false;
    // A waiting machine: time runs with the wall clock up to the deadline.
    Turn(std::clamp(due, now, deadline), WaitingTurn(due, deadline));
  }
}

void WebHost::Finish(Micros now) {
  page::WaitingForKeys(false);
  page::ShowPadKeyboard(-1, false);
  m_sound.RenderTo(now);
  m_picture.Refresh(SteadyClock::now() - m_start);
}

}  // namespace zef
