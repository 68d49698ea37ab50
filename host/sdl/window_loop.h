#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "host/live/exchange.h"
#include "host/live/keyboard_core.h"
#include "host/live/program_thread.h"
#include "host/live/refresh_schedule.h"
#include "host/live/window_host.h"
#include "host/render/blink.h"
#include "host/render/frame.h"
#include "host/script/recorder.h"
#include "host/sdl/audio_out.h"
#include "host/sdl/game_pads.h"
#include "host/sdl/play_in_window.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/video.h"

namespace zef {

// The window's event loop, on the main thread: SDL's events in, the picture out at the display's
// refresh, the host keys, the sound device, and the end of the program shown until a key.
class WindowLoop {
 public:
  WindowLoop(const WindowSettings& settings, std::unique_ptr<Video> video, Uint32 wakeEvent)
      : m_settings(settings), m_video(std::move(video)), m_wakeEvent(wakeEvent), m_speed(settings.speed) {}

  // Starts the program on its thread, with the sound device, the game controllers and the recording.
  void Start(const ProgramBody& program);
  // Runs the window until it closes; returns the exit status.
  int Run();
  // How the program ended, once Run has returned.
  const std::optional<ProgramOutcome>& Outcome() const { return m_outcome; }
  // What the game's logbook told of the run, once Run has returned.
  FlightLog Flight() const { return m_host ? m_host->Flight() : FlightLog{}; }

 private:
  // On the program's thread as it ends: the end goes to the recording.
  void RecordEnd(const Console& console, const ProgramOutcome& outcome);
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
  KeyboardCore m_keys{{}};
  double m_speed;
  std::optional<ProgramOutcome> m_outcome;
  bool m_closeRequested = false;
  bool m_leave = false;  // a key after the end, or the player left a replay

  Screen m_front;
  bool m_haveScreen = false;
  bool m_screenPending = false;  // the program has published screens that no refresh has shown yet
  bool m_redraw = false;
  bool m_repaintAll = false;  // the window lost its pixels or changed size
  ShownBlinks m_blinks;  // of the front screen
  std::optional<RefreshSchedule> m_refreshes;  // from the start
};

}  // namespace zef
