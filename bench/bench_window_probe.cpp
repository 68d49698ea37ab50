// The window as a player sees it, measured from outside: the real program in an Xvfb of the probe's own,
// keys sent through XTest, the window's pixels read back with XShmGetImage as fast as the server gives
// them. Reports, at the default size and at six times 320 x 240: black frames before the title's logo
// frames and the spread of the intervals between them; key to pixels from the instructions back to the
// menu and for an arrow in flight; the processor the program uses waiting at the menu and in a flight.
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "window_probe/x_session.h"

namespace zef::probe {
namespace {

using std::chrono::milliseconds;
using Rgb = std::array<int, 3>;

constexpr double kRefreshMillis = 1000.0 / 60.0;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Near(const Rgb& a, const Rgb& b, int tolerance = 24) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

// Where the picture lies in a window of `scale` x (320 x 240) with its overscan.
struct Layout {
  int overscan = 0, width = 0, height = 0;
  explicit Layout(int scale) : overscan((240 * scale + 30) / 60), width(320 * scale), height(240 * scale) {}
  // The middle of text cell (row, column), and of pixel (x, y) of the 320 x 200 mode.
  std::pair<int, int> Cell(int row, int column) const {
    return {overscan + static_cast<int>(((column - 1) * 9 + 4.5) * width / 720.0),
            overscan + static_cast<int>(((row - 1) * 16 + 8) * height / 400.0)};
  }
  std::pair<int, int> Pixel(double x, double y) const {
    return {overscan + static_cast<int>((x + 0.5) * width / 320.0), overscan + static_cast<int>((y + 0.5) * height / 200.0)};
  }
};

struct Figures {
  std::vector<double> values;
  double Median() const {
    if (values.empty()) return NAN;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double Worst() const { return values.empty() ? NAN : *std::max_element(values.begin(), values.end()); }
};

class Probe {
 public:
  Probe(XSession& x, int scale) : m_x(x), m_layout(scale), m_scale(scale) {}

  // Reads the window (or the band of rows from `top`, `rows` high) until `shows` holds.
  bool Until(const std::function<bool()>& shows, milliseconds timeout, int top = 0, int rows = 0) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      if ((rows > 0 ? m_x.Capture(top, rows) : m_x.Capture()) && shows()) return true;
    }
    return false;
  }
  Rgb CellColour(int row, int column) const {
    const auto [x, y] = m_layout.Cell(row, column);
    return m_x.At(x, y);
  }
  bool MenuShown() const { return Near(CellColour(12, 52), {0, 0, 170}); }
  int MenuRow() const { return m_layout.Cell(12, 52).second; }
  // The instructions' heading and its rule, rows 4 and 5 of the text.
  std::pair<int, int> HeadingBand() const {
    const int top = m_layout.Cell(4, 1).second - 8 * m_layout.height / 400;
    return {top, 32 * m_layout.height / 400};
  }
  std::vector<Rgb> Band(int top, int rows) const {
    std::vector<Rgb> band;
    for (int y = top; y < top + rows; y += 2) {
      for (int x = 0; x < m_x.Width(); x += 2) band.push_back(m_x.At(x, y));
    }
    return band;
  }

  // The program's share of a core over `span`, and each thread's in `threads`.
  double CpuPercent(milliseconds span, std::string* threads = nullptr) {
    const double before = m_x.CpuSeconds();
    const std::map<std::string, double> threadsBefore = m_x.ThreadCpuSeconds();
    std::this_thread::sleep_for(span);
    const double scale = 100000.0 / static_cast<double>(span.count());
    if (threads != nullptr) {
      for (const auto& [name, seconds] : m_x.ThreadCpuSeconds()) {
        const auto was = threadsBefore.find(name);
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.2f %%", threads->empty() ? "" : ", ", name.c_str(),
                      (seconds - (was != threadsBefore.end() ? was->second : 0.0)) * scale);
        *threads += part;
      }
    }
    return (m_x.CpuSeconds() - before) * scale;
  }

  // Shift leaves the instructions for the menu: from the press to the first change of the window (the
  // heading cleared), and to the menu's blue panel, which the PC takes 10 ms to draw.
  void InstructionsToMenu(int times) {
    const auto [top, rows] = HeadingBand();
    for (int n = 0; n < times; ++n) {
      m_x.Tap(XK_2);
      m_x.Tap(XK_Return);
      if (!Until([&] { return !MenuShown(); }, milliseconds(3000), MenuRow(), 1)) break;
      std::this_thread::sleep_for(milliseconds(300 + 37 * n % 100));
      m_x.Capture(top, rows);
      const std::vector<Rgb> instructions = Band(top, rows);
      const Clock::time_point pressed = m_x.Press(XK_Shift_L);
      const bool changed = Until([&] { return Band(top, rows) != instructions; }, milliseconds(2000), top, rows);
      const Clock::time_point first = Clock::now();
      const bool shown = Until([&] { return MenuShown(); }, milliseconds(2000), MenuRow(), 1);
      const Clock::time_point menu = Clock::now();
      m_x.Release(XK_Shift_L);
      if (!changed || !shown) break;
      toFirstChange.values.push_back(Millis(first - pressed));
      toMenu.values.push_back(Millis(menu - pressed));
      std::this_thread::sleep_for(milliseconds(200));
    }
  }
  Figures toFirstChange, toMenu;

  // The title after Enter: each change of the picture, as black, a logo frame (told apart by where its
  // yellow lies) or something else.
  void Title() {
    m_x.Tap(XK_1);
    const Clock::time_point enter = m_x.Tap(XK_Return);
    long last = -2;
    std::vector<std::pair<double, long>> changes;
    const auto end = enter + milliseconds(6000);
    // The rows through the pen's start, where every frame draws the bottom bars of its letters.
    const int top = m_layout.Pixel(0, 98).second, rows = m_layout.Pixel(0, 102).second - top;
    while (Clock::now() < end) {
      if (!m_x.Capture(top, rows)) continue;
      const long look = Look(top, rows);
      if (look != last) changes.emplace_back(Millis(Clock::now() - enter), look);
      last = look;
    }
    bool blackBefore = false;
    double previous = -1;
    for (const auto& [at, look] : changes) {
      if (look == 0) blackBefore = true;
      if (look <= 0) continue;
      ++logoFrames;
      if (blackBefore) ++blackFrames;
      blackBefore = false;
      if (previous < 0) firstLogoMillis = at;
      if (previous >= 0) intervals.values.push_back(at - previous);
      previous = at;
    }
  }

  // Into the flight past the sign-in, and there the arrows: from the press to the fighter drawn 8
  // pixels aside in the window.
  Figures Arrows(int times) {
    for (unsigned long key : {XK_A, XK_Return, XK_B, XK_Return}) {
      m_x.Tap(key);
      std::this_thread::sleep_for(milliseconds(100));
    }
    Figures latency;
    const int row = m_layout.Pixel(0, 160).second;
    if (!Until([&] { return FighterLeft() >= 0; }, milliseconds(5000), row, 1)) {
      m_x.Capture();
      const std::string dump = "/tmp/zef-probe-no-fighter.ppm";
      if (FILE* out = std::fopen(dump.c_str(), "wb")) {
        std::fprintf(out, "P6 %d %d 255\n", m_x.Width(), m_x.Height());
        for (int y = 0; y < m_x.Height(); ++y) {
          for (int x = 0; x < m_x.Width(); ++x) {
            const Rgb c = m_x.At(x, y);
            for (int k : c) std::fputc(k, out);
          }
        }
        std::fclose(out);
      }
      std::printf("  no fighter on its row; the window is in %s\n", dump.c_str());
      return latency;
    }
    std::this_thread::sleep_for(milliseconds(500));
    flightCpu = CpuPercent(milliseconds(5000), &flightThreads);
    // A press the game missed (the fighter at an edge, a key lost) is tried again, a few times at most.
    int missed = 0;
    for (int n = 0; n < times && missed < 5; ++n) {
      const bool left = n % 2 == 0;
      m_x.Capture(row, 1);
      const int before = FighterLeft();
      const unsigned long key = left ? XK_Left : XK_Right;
      const Clock::time_point pressed = m_x.Press(key);
      const bool moved = Until([&] {
        const int now = FighterLeft();
        return now >= 0 && std::abs(now - before) >= 4 * m_scale;
      }, milliseconds(400), row, 1);
      const Clock::time_point seen = Clock::now();
      m_x.Release(key);
      if (moved) {
        latency.values.push_back(Millis(seen - pressed));
      } else {
        ++missed;
      }
      std::this_thread::sleep_for(milliseconds(150 + 41 * n % 120));
    }
    return latency;
  }

  int logoFrames = 0, blackFrames = 0;
  double firstLogoMillis = NAN, flightCpu = NAN;
  std::string flightThreads;
  Figures intervals;

 private:
  // In the band of rows from `top`: 0, black; -1, neither black nor a logo frame; else a number for
  // where the logo's yellow lies.
  long Look(int top, int rows) const {
    long where = 0;
    bool any = false;
    for (int y = top; y < top + rows; ++y) {
      for (int x = m_layout.overscan; x < m_layout.overscan + m_layout.width; ++x) {
        const Rgb c = m_x.At(x, y);
        if (c[0] <= 40 && c[2] <= 40) continue;
        if (std::abs(c[0] - c[1]) > 10 || c[2] * 2 > c[0] + 10) return -1;
        any = true;
        where += x * 7 + y * 13 + 1;
      }
    }
    return any ? where : 0;
  }
  // The fighter's leftmost grey pixel on its own row, 160 of the 320 x 200 mode; -1 when none is there.
  int FighterLeft() const {
    const int y = m_layout.Pixel(0, 160).second;
    for (int x = m_layout.overscan; x < m_layout.overscan + m_layout.width; ++x) {
      const Rgb c = m_x.At(x, y);
      if (c[0] > 120 && c[0] < 200 && std::abs(c[0] - c[1]) < 8 && std::abs(c[0] - c[2]) < 8) return x;
    }
    return -1;
  }

  XSession& m_x;
  Layout m_layout;
  int m_scale;
};

void Report(const char* what, const Figures& f, double goal) {
  std::printf("  %-40s median %6.1f ms, worst %6.1f ms over %zu (goal: median at most %.1f ms) %s\n", what, f.Median(),
              f.Worst(), f.values.size(), goal, f.Median() <= goal ? "ok" : "OVER");
}

int Run(const std::string& binary, int scale) {
  XSession x;
  if (!x.Ok()) {
    std::printf("no Xvfb\n");
    return 1;
  }
  std::vector<std::string> argv = {binary};
  if (scale != 3) argv.insert(argv.end(), {"--scale", std::to_string(scale)});
  if (!x.Start(argv)) {
    std::printf("no window\n");
    return 1;
  }
  Probe probe(x, scale);
  if (!probe.Until([&] { return probe.MenuShown(); }, milliseconds(10000), probe.MenuRow(), 1)) {
    std::printf("no menu\n");
    return 1;
  }
  std::printf("== the window at %d x (320 x 240): %d x %d\n", scale, x.Width(), x.Height());
  std::this_thread::sleep_for(milliseconds(3000));
  const double idle = probe.CpuPercent(milliseconds(5000));
  std::printf("  %-40s %5.2f %% of a core (goal: at most 0.5 %%) %s\n", "waiting at the menu", idle, idle <= 0.5 ? "ok" : "OVER");
  probe.InstructionsToMenu(15);
  Report("instructions to menu, key to pixels", probe.toFirstChange, kRefreshMillis + 5);
  Report("  ... to the menu's panel drawn", probe.toMenu, kRefreshMillis + 15);
  probe.Title();
  const double spread = probe.intervals.values.empty() ? NAN
                            : *std::max_element(probe.intervals.values.begin(), probe.intervals.values.end()) -
                                  *std::min_element(probe.intervals.values.begin(), probe.intervals.values.end());
  std::printf("  %-40s %d of %d (goal: at most 3 of 20) %s\n", "title: black frames before logo frames", probe.blackFrames,
              probe.logoFrames, probe.blackFrames <= 3 && probe.logoFrames == 20 ? "ok" : "OVER");
  std::printf("  %-40s %.1f ms after Enter; intervals median %.1f ms, from %.1f to %.1f: spread %.1f ms (goal: within %.1f) %s\n",
              "title: first logo frame", probe.firstLogoMillis, probe.intervals.Median(),
              probe.intervals.values.empty() ? NAN : *std::min_element(probe.intervals.values.begin(), probe.intervals.values.end()),
              probe.intervals.Worst(), spread, kRefreshMillis, spread <= kRefreshMillis ? "ok" : "OVER");
  const Figures arrows = probe.Arrows(20);
  std::printf("  %-40s %5.2f %% of a core (goal: at most 3 %%) %s\n    by thread: %s\n", "in a flight",
              probe.flightCpu, probe.flightCpu <= 3 ? "ok" : "OVER", probe.flightThreads.c_str());
  Report("arrow in flight, key to pixels", arrows, kRefreshMillis + 5);
  return 0;
}

}  // namespace
}  // namespace zef::probe

// `bench_window_probe [BINARY]`: the program built beside the probe, or another build of it.
int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : ZEF_BINARY;
  int status = 0;
  for (int scale : {3, 6}) status |= zef::probe::Run(binary, scale);
  return status;
}
