#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "console/host.h"
#include "console/screen.h"
#include "host/live/live_wait.h"
#include "host/live/pacer.h"
#include "host/render/presenter.h"

namespace zef {

// How the program ended.
struct ProgramOutcome {
  int status = 0;
  Micros at = 0;  // the machine time of the end
  std::string message;
  bool quit = false;  // the window was closed while it ran
};

// Where the window's thread and the program's thread meet, and the only state they share besides the
// tone timeline: input events in (the pause and its end among them, in the order they came: the
// keyboard core holds whether the PC is paused), the newest screen out, whether a line is read, the
// quit request, the outcome.
class Exchange {
 public:
  // Why the window's thread should look: a new screen, or the program began or ended reading a line.
  enum class Wake { Screen, Line };
  // `wakeWindow` makes the window's thread look at the exchange; it is called from the program thread.
  explicit Exchange(std::function<void(Wake)> wakeWindow) : m_wakeWindow(std::move(wakeWindow)) {}

  // --- The window's side ---

  // An event at `wall`; `note` says, for a recording, what was really pressed.
  void Send(InputEvent event, WallTime wall, std::string note = {});
  // The window was closed: the program ends at its next call into the host.
  void RequestQuit();
  // The PC stands still from `wall`, after the events sent before, until a Resume.
  void Pause(WallTime wall);
  void Resume(WallTime wall);
  // The window has seen the latest wake-up; the next change wakes it again.
  void Acknowledge() { m_wakePending.store(false); }
  // The display's refreshes, as the presenter chooses by them.
  void SetRefresh(const RefreshGrid& grid);
  // At the refresh at `refresh`: swaps into `front` the newest screen due by then and returns its
  // number; nothing when none has come due since the last one taken.
  std::optional<std::uint64_t> TakeScreen(Screen& front, WallTime refresh = WallTime::max());
  // When the oldest screen not yet taken is due.
  std::optional<WallTime> NextDue() const;
  std::optional<ProgramOutcome> Outcome() const;
  // Whether the program reads a line now.
  bool ReadingLine() const;
  // Waits up to `timeout` for the program's thread to finish.
  bool AwaitOutcome(std::chrono::milliseconds timeout) const;

  // --- The program's side ---

  // The next thing for the program: a quit, or an event or a pause in the order they came; waits for
  // one until `until` (nothing: do not wait; WallTime::max(): no time limit).
  NextInput Await(std::optional<WallTime> until);
  // After a pause: waits for its end and returns its wall time, or nothing on a quit. The events sent
  // meanwhile wait for the next Await.
  std::optional<WallTime> AwaitResume();
  // Hands `staged` over as the newest screen, due at `due`; `staged` gets back a spare to fill next time.
  void PublishScreen(Screen& staged, WallTime due);
  // The program began (true) or ended reading a line.
  void SetReadingLine(bool reading);
  bool QuitRequested() const;
  void Finish(ProgramOutcome outcome);

 private:
  void WakeWindow();

  std::function<void(Wake)> m_wakeWindow;
  std::atomic<bool> m_wakePending{false};

  mutable std::mutex m_mutex;
  std::condition_variable m_programWakes;
  mutable std::condition_variable m_finished;
  std::deque<NextInput> m_inbox;   // events and pauses
  std::deque<WallTime> m_resumes;  // the ends of the pauses, not yet taken
  bool m_quit = false;
  bool m_readingLine = false;
  Presenter m_presenter;
  std::optional<ProgramOutcome> m_outcome;
};

}  // namespace zef
