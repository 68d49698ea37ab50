#include "host/sdl/play_in_window.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <string_view>

#include "host/sdl/window_loop.h"

namespace zef {

namespace {

// SIGINT and SIGTERM held back from every thread started meanwhile (SDL's, the sound device's, the
// program's), so that they come to this one once it lets them, which SDL wakes to turn them into a quit.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
  }
  ~HeldSignals() { Release(); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // This thread takes them again.
  void Release() { pthread_sigmask(SIG_UNBLOCK, &m_signals, nullptr); }

 private:
  sigset_t m_signals;
};

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL's video, on a display that shows something.
Result<void> StartSdl() {
  SDL_SetHint(SDL_HINT_APP_NAME, "ZEF Pilot");
  // A Wayland desktop finds the window's launcher by its app id, the desktop entry's name; X11 by the
  // class, the program's name (StartupWMClass).
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.example.zefpilot", 0);
  // Probing for a display that is not there makes the libraries talk on stderr; say it in one line.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    return Failure{"no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
  }
  if (!Set("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Failure{SDL_GetError()};
  // With no display SDL falls back on drivers that show nothing; only someone who asks for one gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string_view name = driver != nullptr ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && (asked == nullptr || name != asked)) {
    SDL_Quit();
    return Failure{"no display to show it on"};
  }
  // On X11 the window's pixels go straight to the server, so that repainting one blinking cell sends
  // one cell; through a GPU texture every blink would redraw the whole window.
  if (name == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return {};
}

}  // namespace

Result<WindowEnd> PlayInWindow(WindowSettings settings, const ProgramBody& program, const WhenOpen& ready) {
  HeldSignals signals;
  if (const Result<void> started = StartSdl(); !started) return Failure{started.Error()};
  Result<WindowEnd> end = WindowEnd{};
  {
    Result<std::unique_ptr<Video>> video = Video::Open(settings.video);
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (!video || wakeEvent == static_cast<Uint32>(-1)) {
      end = Failure{video ? SDL_GetError() : video.Error()};
    } else if (ready(settings)) {
      SDL_StartTextInput();
      WindowLoop loop(settings, std::move(*video), wakeEvent);
      loop.Start(program);
      // Every other thread now exists, with the signals held.
      signals.Release();
      end->status = loop.Run();
      end->outcome = loop.Outcome();
      end->flight = loop.Flight();
    }
  }
  SDL_Quit();
  return end;
}

}  // namespace zef
