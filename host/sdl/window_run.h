#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/live/keyboard_core.h"
#include "host/render/blink.h"
#include "host/render/frame.h"
#include "host/script/recorder.h"
#include "host/sdl/audio_out.h"
#include "host/sdl/exchange.h"
#include "host/sdl/game_pads.h"
#include "host/sdl/program_thread.h"
#include "host/sdl/refresh_schedule.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/video.h"
#include "host/sdl/window_host.h"

namespace zef {

// What a window run is asked for beyond the window itself.
struct WindowSettings {
  Micros startTimeOfDay = 0;
  double speed = 1.0;
  std::vector<std::ostream*> recordings;  // where the keys are written as a script
  int volume = 50;                        // 0 to 100
  bool mute = false;
  // A replay: the program's keys come from this host (the headless host on the recording), each at its
  // machine time; the player's keys do not reach the program, and Esc leaves.
  Host* replay = nullptr;
};

// The main thread's side of a run in a window: SDL's events in, the picture out at the display's
// refresh, the host keys, the sound device, and the end of the program shown until a key.
class WindowRun {
 public:
  WindowRun(const WindowSettings& settings, std::unique_ptr<Video> video, Uint32 wakeEvent)
      : m_settings(settings), m_video(std::move(video)), m_wakeEvent(wakeEvent), m_speed(settings.speed) {}

  int Run(const ProgramBody& program);
  // How the program ended, once Run has returned.
  const std::optional<ProgramOutcome>& Outcome() const { return m_outcome; }
  // What the game's logbook told of the run, once Run has returned.
  FlightLog Flight() const { return m_host ? m_host->Flight() : FlightLog{}; }

 private:
  void Handle(const SDL_Event& event, std::vector<KeyAction>& actions);
  void Act(const KeyAction& action);
  void UpdateTitle();
  void Screenshot();
  void PresentIfDue();
  int TimeoutMillis() const;
  int Close();

  WindowSettings m_settings;
  std::unique_ptr<Video> m_video;
  Uint32 m_wakeEvent;
  WallTime m_started = SteadyClock::now();

  // The codes of the wake-up events: a screen from the program, the sound device to close or open, the
  // program beginning or ending to read a line.
  static constexpr int kScreenWakes = 0, kAudioWakes = 1, kLineWakes = 2;
  void Wake(int code);

  Exchange m_exchange{[this](Exchange::Wake why) { Wake(why == Exchange::Wake::Line ? kLineWakes : kScreenWakes); }};
  ToneTimeline m_timeline;
  SoundHorizon m_horizon;
  std::unique_ptr<Recorder> m_recorder;
  std::unique_ptr<WindowHost> m_host;
  std::unique_ptr<AudioOut> m_audio;
  std::unique_ptr<GamePads> m_pads;
  WallTime m_padsRead{};  // when SDL last read the game controllers
  std::unique_ptr<ProgramThread> m_program;

  SdlKeys m_sdlKeys;
  KeyboardCore m_keys{{.hostKeys = true}};
  double m_speed;
  std::optional<ProgramOutcome> m_outcome;
  bool m_closeRequested = false;
  bool m_leave = false;  // a key after the end

  Screen m_front;
  bool m_haveScreen = false;
  bool m_screenPending = false;  // the program has published screens that no refresh has shown yet
  bool m_redraw = false;
  bool m_repaintAll = false;  // the window lost its pixels or changed size
  Blinking m_blinking;  // of the front screen
  RenderOptions m_shownPhases;
  std::optional<RefreshSchedule> m_refreshes;  // from the start of Run
};

}  // namespace zef
