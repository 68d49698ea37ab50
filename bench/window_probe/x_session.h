#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/xvfb.h"

namespace zef::probe {

using Clock = std::chrono::steady_clock;

// An Xvfb of the probe's own with a screen big enough for a window six times 320 x 240, and the program
// under test in it.
class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  bool Ok() const { return m_display != nullptr; }

  // Starts `argv` on this display; the window it opens, waited for up to 15 s.
  bool Start(const std::vector<std::string>& argv);
  void Stop();
  // Processor time the program has used so far, in seconds: in all, and by each of its threads' names.
  double CpuSeconds() const;
  std::map<std::string, double> ThreadCpuSeconds() const;

  // Presses and releases the key `keysym` through XTest; returns the moment of the press.
  Clock::time_point Press(unsigned long keysym);
  void Release(unsigned long keysym);
  Clock::time_point Tap(unsigned long keysym);

  // Reads the window's pixels into the shared image, all of them or the band of rows from `top`, `rows`
  // high (a small read keeps the server free for the program); false when the window cannot be read.
  bool Capture();
  bool Capture(int top, int rows);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The pixel at (x, y) of the window, which the last capture must have covered.
  std::array<int, 3> At(int x, int y) const;

 private:
  std::optional<Window> FindWindow(Window from) const;
  struct Shared {
    XShmSegmentInfo shm{};
    XImage* image = nullptr;
  };
  bool Prepare(Shared& shared, int width, int rows);
  void Free(Shared& shared);

  testing::Xvfb m_server{"2560x1600x24"};
  pid_t m_program = -1;
  Display* m_display = nullptr;
  Window m_window = 0;
  int m_width = 0, m_height = 0;
  Shared m_whole, m_band;
  const Shared* m_last = nullptr;
  int m_top = 0;  // the window row of the last capture's first
};

}  // namespace zef::probe
