#include "app/run_window.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/hall_of_fame_file.h"
#include "app/recent_runs.h"
#include "frontend/program.h"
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

WindowSettings Settings(const CommandLine& line, Micros startTimeOfDay, double speed) {
  WindowSettings settings;
  settings.startTimeOfDay = startTimeOfDay;
  settings.speed = speed;
  settings.volume = line.volume;
  settings.mute = line.mute;
  return settings;
}

// Once the window is open, `ready` completes the settings; false ends the run there with status 1.
using WhenOpen = std::function<bool(WindowSettings&)>;

WindowEnd InWindowWithSignalsHeld(const CommandLine& line, WindowSettings settings, const ProgramBody& program,
                                  const WhenOpen& ready) {
  SDL_SetHint(SDL_HINT_APP_NAME, "ZEF Pilot");
  // A Wayland desktop finds the window's launcher by its app id, the desktop entry's name; X11 by the
  // class, the program's name (StartupWMClass).
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.example.zefpilot", 0);
  auto noWindow = [](const std::string& why) {
    std::cerr << "zefpilot: cannot open a window (" << why << "); to run without one, use --script FILE (see --help)\n";
    return WindowEnd{};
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
  WindowEnd end;
  {
    Result<std::unique_ptr<Video>> video = Video::Open({line.scale, line.fullscreen, line.integerScale});
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (!video || wakeEvent == static_cast<Uint32>(-1)) {
      std::cerr << "zefpilot: cannot open a window (" << (video ? SDL_GetError() : video.Error())
                << "); to run without one, use --script FILE (see --help)\n";
    } else if (ready(settings)) {
      SDL_StartTextInput();
      WindowRun run(settings, std::move(*video), wakeEvent);
      end.status = run.Run(program);
      end.outcome = run.Outcome();
      end.flight = run.Flight();
    }
  }
  SDL_Quit();
  return end;
}

WindowEnd InWindow(const CommandLine& line, const WindowSettings& settings, const ProgramBody& program,
                   const WhenOpen& ready) {
  // Threads started from here on (SDL's, the sound device's, the program's) leave the signals to this one.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  WindowEnd end = InWindowWithSignalsHeld(line, settings, program, ready);
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  return end;
}

}  // namespace

int RunWindow(const CommandLine& line, const ProgramBody& program) {
  const WindowSettings settings =
      Settings(line, line.startTimeGiven ? line.startTimeOfDay : LocalTimeOfDay(), line.speed);
  std::ofstream record, recent;
  std::optional<std::filesystem::path> recentFile;
  const auto openRecordings = [&](WindowSettings& s) {
    if (line.record) {
      record.open(*line.record, std::ios::binary | std::ios::trunc);
      if (!record) {
        std::cerr << "zefpilot: cannot write the recording " << *line.record << "\n";
        return false;
      }
      s.recordings.push_back(&record);
    }
    // Every run the player plays is kept; one that cannot be kept is played all the same.
    Result<std::filesystem::path> folder = RecentRunsFolder();
    Result<std::filesystem::path> file = folder ? OpenRecentRun(*folder, std::time(nullptr), recent) : folder;
    if (!file) {
      std::cerr << "zefpilot: warning: this run is not kept among the recent ones: " << file.Error() << "\n";
    } else {
      recentFile = *file;
      s.recordings.push_back(&recent);
    }
    return true;
  };
  const WindowEnd end = InWindow(line, settings, program, openRecordings);
  if (line.record && record.is_open() && !record) {
    std::cerr << "zefpilot: warning: the recording " << *line.record << " could not be written whole\n";
  }
  if (recentFile && !recent) {
    std::cerr << "zefpilot: warning: the recording " << recentFile->string() << " could not be written whole\n";
  }
  // A flight flown to its debriefing may enter the hall of fame, as its recording plays it.
  std::optional<std::filesystem::path> kept = recentFile;
  if (!kept && line.record) kept = *line.record;
  if (kept) {
    record.close();
    recent.close();
    EnterWindowFlight(end.flight, *kept, std::time(nullptr));
  }
  return end.status;
}

WindowEnd ReplayInWindow(const CommandLine& line, Host& replay, Micros startTimeOfDay, double speed) {
  WindowSettings settings = Settings(line, startTimeOfDay, speed);
  settings.replay = &replay;
  return InWindow(line, settings, RunProgram, [](WindowSettings&) { return true; });
}

}  // namespace zef
