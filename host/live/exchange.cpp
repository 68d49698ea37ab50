/*
 * Passes input from the window's thread to the program's thread, and screens and the outcome back,
 * under one mutex. Send and Pause queue into the inbox that Await empties in order, while Resume
 * fills a queue of its own for AwaitResume. PublishScreen gives a screen to the presenter and
 * wakes the window, which then collects it with TakeScreen. Callbacks and notifications run after
 * the mutex is released.
 */
#include "host/live/exchange.h"

#include "host/live/refresh_schedule.h"

#include <utility>

namespace zef {

void Exchange::WakeWindow() {
  // One wake-up at a time: a busy program publishes far more often than a monitor shows.
  if (!m_wakePending.exchange(true) && m_wakeWindow) m_wakeWindow(Wake::Screen);
}

void Exchange::Send(InputEvent event, WallTime wall, std::string note) {
  {
    const std::lock_guard lock(m_mutex);
    m_inbox.push_back(
        {.kind = NextInput::Kind::Event, .event = std::move(event), .wall = wall, .note = std::move(note)});
  }
  m_programWakes.notify_one();
}

void Exchange::RequestQuit() {
  {
    const std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_programWakes.notify_one();
}

void Exchange::Pause(WallTime wall) {
  {
    const std::lock_guard lock(m_mutex);
    m_inbox.push_back({.kind = NextInput::Kind::Pause, .wall = wall});
  }
  m_programWakes.notify_one();
}

void Exchange::Resume(WallTime wall) {
  {
    const std::lock_guard lock(m_mutex);
    // Kept out of the inbox so that AwaitResume finds it at once, even behind events sent during
    // the pause.
    m_resumes.push_back(wall);
  }
  m_programWakes.notify_one();
}

void Exchange::SetRefresh(const RefreshGrid& grid) {
  const std::lock_guard lock(m_mutex);
  m_presenter.SetGrid(grid);
}

std::optional<std::uint64_t> Exchange::TakeScreen(Screen& front, WallTime refresh) {
  const std::lock_guard lock(m_mutex);
  return m_presenter.Take(refresh == WallTime::max() ? Presenter::Time::max() : GridTime(refresh), front);
}

std::optional<WallTime> Exchange::NextDue() const {
  const std::lock_guard lock(m_mutex);
  const std::optional<Presenter::Time> due = m_presenter.NextDue();
  if (!due) return std::nullopt;
  return WallOf(*due);
}

std::optional<ProgramOutcome> Exchange::Outcome() const {
  const std::lock_guard lock(m_mutex);
  return m_outcome;
}

bool Exchange::ReadingLine() const {
  const std::lock_guard lock(m_mutex);
  return m_readingLine;
}

bool Exchange::AwaitOutcome(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_finished.wait_for(lock, timeout, [this] { return m_outcome.has_value(); });
}

NextInput Exchange::Await(std::optional<WallTime> until) {
  std::unique_lock lock(m_mutex);
  for (;;) {
    // A quit overtakes everything queued, and since m_quit is never cleared, each later call
    // returns it too.
    if (m_quit) return {.kind = NextInput::Kind::Quit};
    if (!m_inbox.empty()) {
      NextInput next = std::move(m_inbox.front());
      m_inbox.pop_front();
      return next;
    }
    // A default NextInput is a Timeout.
    if (!until) return {};
    // Waits without a clock, as a time limit at the type's maximum can overflow inside the
    // library.
    if (*until == WallTime::max()) {
      m_programWakes.wait(lock);
    } else if (m_programWakes.wait_until(lock, *until) == std::cv_status::timeout) {
      // An event may arrive between the timeout and retaking the mutex; the loop then goes round
      // once more and returns it. Spurious wake-ups go round too.
      if (!m_quit && m_inbox.empty()) return {};
    }
  }
}

std::optional<WallTime> Exchange::AwaitResume() {
  std::unique_lock lock(m_mutex);
  m_programWakes.wait(lock, [this] { return !m_resumes.empty() || m_quit; });
  if (m_quit) return std::nullopt;
  const WallTime resumed = m_resumes.front();
  m_resumes.pop_front();
  return resumed;
}

void Exchange::PublishScreen(Screen& staged, WallTime due) {
  {
    const std::lock_guard lock(m_mutex);
    m_presenter.Publish(staged, GridTime(due));
  }
  // Called without the mutex, which is not recursive, so the callback may use the exchange.
  WakeWindow();
}

void Exchange::SetReadingLine(bool reading) {
  {
    const std::lock_guard lock(m_mutex);
    m_readingLine = reading;
  }
  // Not one of the screens' wake-ups, which wait for a screen to be taken before the next.
  if (m_wakeWindow) m_wakeWindow(Wake::Line);
}

bool Exchange::QuitRequested() const {
  const std::lock_guard lock(m_mutex);
  return m_quit;
}

void Exchange::Finish(ProgramOutcome outcome) {
  {
    const std::lock_guard lock(m_mutex);
    m_outcome = std::move(outcome);
  }
  m_finished.notify_all();
  // An unacknowledged screen wake-up would otherwise swallow this one, and the window might not
  // look at the outcome.
  m_wakePending.store(false);
  WakeWindow();
}

}  // namespace zef
