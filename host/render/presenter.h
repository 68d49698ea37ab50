#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "console/screen.h"

namespace zef {

// The display's refreshes: one at phase + k x interval for every whole k. Times are on the host's clock,
// counted from an epoch of its choosing.
struct RefreshGrid {
  using Time = std::chrono::nanoseconds;
  Time phase{0};
  Time interval{16'666'667};

  // The refresh at or before `t`, and the one at or after it.
  Time AtOrBefore(Time t) const;
  Time AtOrAfter(Time t) const;
};

// Chooses what the monitor shows at each refresh: the newest screen the program has published that is
// due by then, as a VGA shows its memory as it stands when the beam passes. A screen is due at the host's
// time for the machine's moment of publication, so a program a little ahead of the wall clock is seen
// on time, not early; a screen that something newer replaces before any refresh is never shown, and no
// screen is shown twice.
class Presenter {
 public:
  using Time = RefreshGrid::Time;

  // Screens that come due between the same two refreshes replace one another.
  void SetGrid(const RefreshGrid& grid) { m_grid = grid; }

  // `staged` becomes the newest screen, due at `due`; `staged` gets a spare back to fill next time.
  void Publish(Screen& staged, Time due);
  // At the refresh at `refresh`: swaps into `front` the newest screen due by then and returns its
  // number (1 for the first screen published, counting every one); nothing when no screen has come due
  // since the last one taken.
  std::optional<std::uint64_t> Take(Time refresh, Screen& front);
  // When the oldest screen not yet taken is due; nothing when none waits.
  std::optional<Time> NextDue() const;
  std::size_t Waiting() const { return m_queue.size(); }

 private:
  struct Entry {
    Time due;
    std::uint64_t number = 0;
    Screen screen;
  };
  // Screens that a refresh may still show, oldest first; far fewer than this when the program is paced.
  static constexpr std::size_t kMostWaiting = 16;

  void Recycle(Screen& screen);

  RefreshGrid m_grid;
  std::deque<Entry> m_queue;
  std::vector<Screen> m_spares;
  std::uint64_t m_published = 0;
};

}  // namespace zef
