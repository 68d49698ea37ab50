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
Micros MicrosFrom(WallTime from, WallTime to) {
  return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}
}  // namespace

WebHost::WebHost(WallTime start, KeyboardCore& keys, Recorder* recorder, Host* replay)
    : LiveHost(start, recorder, replay), m_start(start), m_keys(keys), m_sound(page::SampleRate()), m_lastTurn(start) {
  page::DescribePadKeyboard(PadKeyboard::Keys());
}

void WebHost::Act(std::vector<KeyAction>& actions) {
  using Kind = KeyAction::Kind;
  for (KeyAction& action : actions) {
    switch (action.kind) {
      case Kind::Key: m_pending.push_back(std::move(action.event)); break;
      case Kind::LeaveReplay: m_left = true; break;
      case Kind::ToggleFullscreen: page::ToggleFullscreen(); break;
      // The window's own keys, which a browser keeps, and the key that goes on, which comes once the
      // program has ended.
      case Kind::Screenshot:
      case Kind::Slower:
      case Kind::Faster:
      case Kind::Pause:
      case Kind::Resume:
      case Kind::GoOn: break;
    }
  }
}

void WebHost::TakeKeys() {
  std::vector<KeyAction> actions;
  page::TakeKeys(m_keys, actions);
  m_keys.TakePads(page::ReadPads(), actions);
  Act(actions);
  ShowPadKeyboard();
}

void WebHost::ReadingLine(bool reading) {
  if (Replaying()) return;
  page::ReadingLine(reading);
  std::vector<KeyAction> actions;
  m_keys.ReadingLine(reading, actions);
  Act(actions);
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

int WebHost::WaitingTurn(WallTime wall, WallTime until) const {
  int millis = kLongestWaitMillis;
  if (until != WallTime::max()) millis = std::min(millis, Millis(MicrosFrom(wall, until)));
  if (m_sound.Sounding()) millis = std::min(millis, kSoundTurnMillis);
  const auto sinceStart = SteadyClock::now() - m_start;
  if (const auto blink = m_picture.NextBlink(sinceStart); blink.count() > 0) {
    millis = std::min(millis, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(blink - sinceStart).count()) + 1);
  }
  return millis;
}

std::optional<NextInput> WebHost::FollowReplayControls(const LiveWait& wait) {
  if (!Replaying()) return std::nullopt;
  m_controls = page::ReadReplayControls();
  const WallTime now = SteadyClock::now();
  if (LeftReplay()) return NextInput{.kind = NextInput::Kind::Quit, .wall = now};
  if (m_controls.rate == m_rate) return std::nullopt;
  m_rate = m_controls.rate;
  // A replay watched faster than it was flown is silent from where the machine has got.
  m_sound.Mute(m_rate != 1, wait.FinalAt(now));
  return NextInput{.kind = NextInput::Kind::Rate, .wall = now, .rate = static_cast<double>(m_rate)};
}

bool WebHost::WaitForInput(Micros now, Micros deadline, InputEvent& event) {
  const bool waiting = deadline == kForever && !Replaying();
  page::WaitingForKeys(waiting);
  m_waitingSince = waiting ? std::optional(now) : std::nullopt;
  if (const bool shareable = ShareableEnd().has_value(); shareable != m_shareable) {
    m_shareable = shareable;
    page::Shareable(shareable);
  }
  return LiveHost::WaitForInput(now, deadline, event);
}

std::optional<RunEnd> WebHost::ShareableEnd() const {
  if (!m_waitingSince || !Flight().score) return std::nullopt;
  return RunEnd{*m_waitingSince, kWaitingForAKey};
}

NextInput WebHost::Await(const LiveWait& wait) {
  for (bool turned = false;; turned = true) {
    if (std::optional<NextInput> steered = FollowReplayControls(wait)) return *steered;
    if (MustStandStill()) return {.kind = NextInput::Kind::Pause, .wall = SteadyClock::now()};
    if (!m_pending.empty()) {
      NextInput next{.kind = NextInput::Kind::Event, .event = std::move(m_pending.front()), .wall = SteadyClock::now()};
      m_pending.pop_front();
      return next;
    }
    const WallTime wall = SteadyClock::now();
    if (!wait.until) {
      // A busy machine that is due: a turn now and then, so that the browser never misses a refresh.
      if (turned || wall - m_lastTurn < kLongestTurn) return {};
      Turn(wait.now, 0);
    } else if (wall >= *wait.until) {
      return {};
    } else if (wait.end <= wait.now) {
      // A busy machine that got ahead: it sleeps until it is a little behind.
      Turn(wait.now, Millis(MicrosFrom(wall, *wait.until) + kSlack));
    } else {
      // A waiting machine: time runs with the wall clock up to the wait's end.
      Turn(wait.FinalAt(wall), WaitingTurn(wall, *wait.until));
    }
  }
}

std::optional<WallTime> WebHost::AwaitResume(Micros) {
  while (MustStandStill()) {
    page::Sleep(kLongestWaitMillis);
    if (!Replaying()) continue;
    m_controls = page::ReadReplayControls();
    TakeKeys();
    if (LeftReplay()) return std::nullopt;
  }
  return SteadyClock::now();
}

void WebHost::Finish(Micros now) {
  page::WaitingForKeys(false);
  page::ShowPadKeyboard(-1, false);
  m_sound.RenderTo(now);
  m_picture.Refresh(SteadyClock::now() - m_start);
}

}  // namespace zef
