#include "app/run_window.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string_view>

#include "host/sdl/video.h"
#include "host/sdl/window_run.h"

namespace zef {

namespace {

// The desktop's time of day, to the hundredth the DOS clock keeps, so that a recording can say it exactly.
Micros LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond =
      std::chrono::duration_cast<std::chrono::microseconds>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  const Micros second = (static_cast<Micros>(local.tm_hour) * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);
  return second * 1'000'000 + std::clamp<Micros>(sinceSecond, 0, 999'999) / 10'000 * 10'000;
}

int RunWindowWithSignalsHeld(const CommandLine& line, const ProgramBody& program);

}  // namespace

int RunWindow(const CommandLine& line, const ProgramBody& program) {
  // Threads started from here on (SDL's, the sound device's, the program's) leave the signals to this one.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const int status = RunWindowWithSignalsHeld(line, program);
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  return status;
}

namespace {

int RunWindowWithSignalsHeld(const CommandLine& line, const ProgramBody& program) {
  SDL_SetHint(SDL_HINT_APP_NAME, "ZEF Pilot");
  // A Wayland desktop finds the window's launcher by its app id, the desktop entry's name; X11 by the
  // class, the program's name (StartupWMClass).
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.example.zefpilot", 0);
  auto noWindow = [](const std::string& why) {
    std::cerr << "zefpilot: cannot open a window (" << why << "); to run without one, use --script FILE (see --help)\n";
    return 1;
  };
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  // Probing for a display that is not there makes the libraries talk on stderr; say it in one line.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    return noWindow("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  if (!set("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return noWindow(SDL_GetError());
  // With no display SDL falls back on drivers that show nothing; only someone who asks for one gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string_view name = driver != nullptr ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && (asked == nullptr || name != asked)) {
    SDL_Quit();
    return noWindow("no display to show it on");
  }
  // On X11 the window's pixels go straight to the server, so that repainting one blinking cell sends
  // one cell; through a GPU texture every blink would redraw the whole window.
  if (name == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  int status = 1;
  {
    Result<std::unique_ptr<Video>> video = Video::Open({line.scale, line.fullscreen, line.integerScale});
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (!video || wakeEvent == static_cast<Uint32>(-1)) {
      std::cerr << "zefpilot: cannot open a window (" << (video ? SDL_GetError() : video.Error())
                << "); to run without one, use --script FILE (see --help)\n";
    } else {
      SDL_StartTextInput();
      const WindowSettings settings{line.startTimeGiven ? line.startTimeOfDay : LocalTimeOfDay(), line.speed,
                                    line.record, line.volume, line.mute};
      WindowRun run(settings, std::move(*video), wakeEvent);
      status = run.Run(program);
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace

}  // namespace zef
