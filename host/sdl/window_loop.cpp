#include "host/sdl/window_loop.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "host/live/volume.h"
#include "host/render/png.h"
#include "host/render/screen_json.h"
#include "host/script/time_and_speed.h"

namespace zef {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The steps of Ctrl+F11 and Ctrl+F12, around the PC of the period at 1.
constexpr std::array<double, 11> kSpeeds = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8};

double NextSpeed(double speed, bool faster) {
  if (faster) {
    for (double s : kSpeeds) {
      if (s > speed * 1.0001) return s;
    }
    return speed;
  }
  for (auto s = kSpeeds.rbegin(); s != kSpeeds.rend(); ++s) {
    if (*s < speed * 0.9999) return *s;
  }
  return speed;
}

// zefpilot-2024-05-01-153012.png in the current folder, or -2, -3... after it when that is taken.
std::string ScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string name = std::string("zefpilot-") + stamp + ".png";
  for (int n = 2; std::filesystem::exists(name); ++n) name = std::string("zefpilot-") + stamp + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace

void WindowLoop::Start(const ProgramBody& program) {
  ConsoleOptions options;
  options.startTimeOfDay = m_settings.startTimeOfDay;
  options.speed = m_settings.speed;

  if (!m_settings.recordings.empty()) {
    m_recorder = std::make_unique<Recorder>(m_settings.recordings, options.startTimeOfDay, options.speed);
  }

  if (!m_settings.mute && m_settings.volume > 0) {
    Result<std::unique_ptr<AudioOut>> audio = AudioOut::Open(
        m_timeline, m_horizon, static_cast<float>(SpeakerPeak(m_settings.volume)), [this] { Wake(kAudioWakes); });
    if (audio) {
      m_audio = std::move(*audio);
    } else {
      std::cerr << "zefpilot: no sound (" << audio.Error() << "); playing silent\n";
    }
  }
  if (Result<std::unique_ptr<GamePads>> pads = GamePads::Open()) {
    m_pads = std::move(*pads);
  } else {
    std::cerr << "zefpilot: no game controllers (" << pads.Error() << "); playing with the keyboard alone\n";
  }

  UpdateTitle();
  // With vsync a picture is chosen 2 ms before its refresh, time enough to draw it.
  m_refreshes.emplace(m_started, m_video->RefreshInterval(), m_video->Vsync() ? milliseconds(2) : milliseconds(0));
  m_exchange.SetRefresh(m_refreshes->Grid());
  m_host = std::make_unique<WindowHost>(m_exchange, m_timeline, m_horizon, m_recorder.get(), SteadyClock::now(),
                                        m_settings.replay);
  m_keys.ProgramBegan(m_settings.replay != nullptr);
  m_program = std::make_unique<ProgramThread>(
      *m_host, m_exchange, options, program,
      [this](const Console& console, const ProgramOutcome& outcome) { RecordEnd(console, outcome); });
}

void WindowLoop::RecordEnd(const Console& console, const ProgramOutcome& outcome) {
  if (!m_recorder) return;
  if (outcome.quit) {
    m_recorder->Comment("the window was closed at " + SecondsText(console.Now()));
    return;
  }
  m_recorder->End({outcome.at, outcome.status});
  m_recorder->Comment("its last screen, as --out writes it:");
  std::string json = ScreenJson(console.CurrentScreen(), console.Now());
  while (!json.empty() && json.back() == '\n') json.pop_back();
  m_recorder->Comment("screen " + json);
}

int WindowLoop::Run() {
  for (;;) {
    SDL_Event event;
    std::vector<KeyAction> actions;
    const bool woken = SDL_WaitEventTimeout(&event, TimeoutMillis()) != 0;
    // The keys that come after the end are the keyboard core's to judge as such.
    if (!m_outcome && (m_outcome = m_exchange.Outcome())) {
      if (!m_outcome->message.empty()) std::cerr << "zefpilot: " << m_outcome->message << "\n";
      m_keys.ProgramEnded();
      UpdateTitle();
    }
    // Each look at the events follows the line first: the pads type on their keyboard while it is read.
    m_keys.ReadingLine(m_exchange.ReadingLine(), actions);
    if (woken) Handle(event, actions);
    // SDL reads the game controllers only when asked; what they did comes as events, taken with the rest.
    if (m_pads) {
      m_pads->Update();
      m_padsRead = SteadyClock::now();
    }
    if (woken || m_pads) {
      while (SDL_PollEvent(&event) != 0) Handle(event, actions);
    }
    m_sdlKeys.Flush(m_keys, actions);
    for (const KeyAction& action : actions) Act(action);
    // The pad's on-screen keyboard is drawn again only when it comes, goes or changes.
    const PadInput& pad = m_keys.Pads();
    if (m_pads && m_video->ShowPadKeyboard(pad.KeyboardShown() ? &pad.Keyboard() : nullptr)) m_redraw = true;
    if (m_closeRequested || m_leave) return Close();
    PresentIfDue();
  }
}

int WindowLoop::Close() {
  if (m_audio) m_audio->Stop();
  if (!m_outcome) {
    m_exchange.RequestQuit();
    // The program sees the quit at its next call into the host, within a millisecond of machine time.
    if (!m_exchange.AwaitOutcome(milliseconds(500))) {
      std::cerr << "zefpilot: the window was closed but the program did not stop within half a second; "
                   "leaving it and ending with status 1\n";
      m_program->Abandon();
      std::fflush(nullptr);
      std::_Exit(1);
    }
    m_outcome = m_exchange.Outcome();
    m_outcome->status = 0;
  }
  m_program.reset();
  m_audio.reset();
  return m_outcome->status;
}

void WindowLoop::Wake(int code) {
  SDL_Event event{};
  event.type = m_wakeEvent;
  event.user.code = code;
  SDL_PushEvent(&event);
}

void WindowLoop::Handle(const SDL_Event& event, std::vector<KeyAction>& actions) {
  if (event.type == m_wakeEvent && event.user.code == kAudioWakes) {
    if (m_audio) m_audio->Tend();
    return;
  }
  // Each look at the events follows the line first.
  if (event.type == m_wakeEvent && event.user.code == kLineWakes) return;
  if (event.type == m_wakeEvent) {
    // Acknowledged only once no screen waits: until then a busy program wakes the window no more.
    m_screenPending = true;
    return;
  }
  switch (event.type) {
    case SDL_QUIT: m_closeRequested = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m_sdlKeys.Flush(m_keys, actions);
          m_keys.FocusLost(actions);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: m_redraw = m_repaintAll = true; break;
        default: break;
      }
      break;
    default:
      if (m_sdlKeys.Handle(event, m_keys, actions)) break;
      if (m_pads && m_pads->Handle(event)) m_keys.TakePads(m_pads->State(), actions);
      break;
  }
}

void WindowLoop::Act(const KeyAction& action) {
  const WallTime now = SteadyClock::now();
  using Kind = KeyAction::Kind;
  switch (action.kind) {
    case Kind::Key: m_exchange.Send(action.event, now, action.note); return;
    case Kind::LeaveReplay:
    case Kind::GoOn: m_leave = true; return;
    case Kind::ToggleFullscreen:
      m_video->ToggleFullscreen();
      m_redraw = m_repaintAll = true;
      return;
    case Kind::Screenshot: Screenshot(); return;
    case Kind::Slower:
    case Kind::Faster: {
      const double speed = NextSpeed(m_speed, action.kind == Kind::Faster);
      if (speed == m_speed) return;
      m_speed = speed;
      m_exchange.Send({.kind = InputEvent::Kind::Speed, .speed = speed}, now);
      UpdateTitle();
      return;
    }
    case Kind::Pause:
      m_exchange.Pause(now);
      UpdateTitle();
      return;
    case Kind::Resume:
      m_exchange.Resume(now);
      UpdateTitle();
      return;
  }
}

void WindowLoop::UpdateTitle() {
  std::string title = "ZEF Pilot";
  if (m_outcome) {
    title += " - the program has ended; press a key to close";
  } else if (m_keys.Paused()) {
    title += " - paused; press a key to go on";
  } else if (m_settings.replay != nullptr) {
    title += " - a replay; Esc leaves it";
  } else if (m_speed != 1.0) {
    char speed[48];
    std::snprintf(speed, sizeof speed, " - PC speed %g%%", m_speed * 100.0);
    title += speed;
  }
  m_video->SetTitle(title);
}

void WindowLoop::Screenshot() {
  if (!m_haveScreen) return;
  const std::string name = ScreenshotName();
  if (const Result<void> written = WriteRgbPng(name, RenderScreen(m_front, m_blinks.Drawn()))) {
    std::cerr << "zefpilot: screenshot " << name << "\n";
  } else {
    std::cerr << "zefpilot: no screenshot: " << written.Error() << "\n";
  }
}

int WindowLoop::TimeoutMillis() const {
  const WallTime now = SteadyClock::now();
  auto until = [&](WallTime t) {
    return static_cast<int>(std::clamp<std::int64_t>((duration_cast<std::chrono::microseconds>(t - now).count() + 999) / 1000, 0, 1'000'000));
  };
  std::optional<WallTime> wake;
  auto consider = [&](WallTime due) {
    const WallTime at = m_refreshes->WakeFor(due);
    if (!wake || at < *wake) wake = at;
  };
  if (m_redraw) consider(now);
  if (m_screenPending) {
    if (const std::optional<WallTime> due = m_exchange.NextDue()) consider(*due);
  }
  if (const ShownBlinks::Duration next = m_blinks.NextChange(now - m_started); next != ShownBlinks::Duration::zero()) {
    consider(m_started + duration_cast<SteadyClock::duration>(next));
  }
  if (m_pads) {
    // The controllers are read at every wake-up; besides, while one holds a key at each refresh, so
    // that its release comes at once; one at rest every 100 ms, SDL keeping every press and release in
    // between; and with none, SDL looks for one once a second.
    const WallTime next = m_keys.Pads().HoldsKeys()
                              ? m_refreshes->NextChoice(m_padsRead)
                              : m_padsRead + (m_pads->AnyOpen() ? milliseconds(100) : milliseconds(1000));
    if (!wake || next < *wake) wake = next;
  }
  return wake ? until(*wake) : -1;
}

void WindowLoop::PresentIfDue() {
  const WallTime now = SteadyClock::now();
  const WallTime refresh = m_refreshes->RefreshAt(now);
  if (m_refreshes->Presented(refresh)) return;
  if (m_screenPending) {
    if (m_exchange.TakeScreen(m_front, refresh)) {
      m_blinks.Show(m_front);
      m_haveScreen = true;
      m_redraw = true;
    }
    // While a screen waits for a later refresh the window looks again by then, and whatever the program
    // publishes meanwhile is due no earlier: it need not wake the window. Once none waits, the next one
    // must; one published just before the acknowledgement is seen by the look after it.
    m_screenPending = m_exchange.NextDue().has_value();
    if (!m_screenPending) {
      m_exchange.Acknowledge();
      m_screenPending = m_exchange.NextDue().has_value();
    }
  }
  if (!m_haveScreen) return;
  if (m_blinks.Changed(refresh - m_started)) m_redraw = true;
  if (!m_redraw) return;
  m_redraw = false;
  // The refresh is taken, and with vsync its moment learnt, only by a picture that reached the window.
  if (!m_video->Show(m_front, m_blinks.Draw(refresh - m_started), m_repaintAll)) return;
  m_repaintAll = false;
  m_refreshes->Present(refresh);
  if (m_video->Vsync()) {
    m_refreshes->Rephase(SteadyClock::now());
    m_exchange.SetRefresh(m_refreshes->Grid());
  }
}

}  // namespace zef
