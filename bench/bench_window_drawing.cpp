// What the window's thread spends on one presented frame, on SDL's dummy display (the window's pixels
// are plain memory, so this is the drawing alone, not the trip to the display): the CPU's way and SDL's
// renderer, for the text screen with one changed cell and with every cell changed, at window sizes from
// the default to 4K. The budgets at 1920 x 1080 on the CPU's way are held here: `within` says whether
// the mean frame kept to `budget_ms`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl/video.h"
#include "tests/support/canvas.h"

namespace zef {
namespace {

using Drawing = VideoOptions::Drawing;

Screen TextScreen(std::uint8_t fill) {
  Screen screen;
  screen.cells.assign(80 * 25, Cell{fill, Attribute::Make(7, 1, false)});
  screen.palette = DefaultPalette();
  return screen;
}

class Window {
 public:
  Window(Drawing drawing, int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    VideoOptions options;
    options.drawing = drawing;
    if (Result<std::unique_ptr<Video>> video = Video::Open(options)) m_video = std::move(*video);
    SDL_Window* sdlWindow = nullptr;
    for (Uint32 id = 1; id < 16 && sdlWindow == nullptr; ++id) sdlWindow = SDL_GetWindowFromID(id);
    if (sdlWindow != nullptr) SDL_SetWindowSize(sdlWindow, width, height);
  }
  ~Window() {
    m_video.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Video* video() { return m_video.get(); }

 private:
  std::unique_ptr<Video> m_video;
};

void Frames(benchmark::State& state, Drawing drawing, bool everyCell, double budgetMillis) {
  Window window(drawing, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (window.video() == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  Screen a = TextScreen('A'), b = TextScreen('B');
  window.video()->Show(a, {}, true);
  bool flip = false;
  double worst = 0, total = 0;
  for (auto _ : state) {
    flip = !flip;
    const auto start = std::chrono::steady_clock::now();
    if (everyCell) {
      window.video()->Show(flip ? b : a, {}, false);
    } else {
      a.CellAt(12, 40).character = flip ? 'Z' : 'E';
      window.video()->Show(a, {}, false);
    }
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, millis);
    total += millis;
  }
  state.counters["worst_ms"] = worst;
  if (budgetMillis <= 0 || state.iterations() == 0) return;
  state.counters["budget_ms"] = budgetMillis;
  state.counters["within"] = total / static_cast<double>(state.iterations()) <= budgetMillis ? 1 : 0;
}

void Sizes(benchmark::internal::Benchmark* b) {
  // The default window, four times, full HD, six times (1968 x 1488), 2560 x 1440 and 4K.
  b->Args({984, 744})
      ->Args({1312, 992})
      ->Args({1920, 1080})
      ->Args({1968, 1488})
      ->Args({2560, 1440})
      ->Args({3840, 2160});
  b->Unit(benchmark::kMillisecond);
}

void CpuOneCell(benchmark::State& state) {
  Frames(state, Drawing::Surface, false, state.range(0) == 1920 ? 1.0 : 0);
}
void CpuEveryCell(benchmark::State& state) {
  Frames(state, Drawing::Surface, true, state.range(0) == 1920 ? 3.0 : 0);
}
void RendererOneCell(benchmark::State& state) { Frames(state, Drawing::Renderer, false, 0); }
void RendererEveryCell(benchmark::State& state) { Frames(state, Drawing::Renderer, true, 0); }

// The floor of any full change on the CPU: one plain copy of as many pixels as the window has.
void CopyTheWindowsPixels(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0) * state.range(1));
  std::vector<std::uint32_t> from(count, 0x123456), to(count);
  for (auto _ : state) {
    std::copy(from.begin(), from.end(), to.begin());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(CopyTheWindowsPixels)->Apply(Sizes);
BENCHMARK(CpuOneCell)->Apply(Sizes);
BENCHMARK(CpuEveryCell)->Apply(Sizes);
BENCHMARK(RendererOneCell)->Apply(Sizes);
BENCHMARK(RendererEveryCell)->Apply(Sizes);

}  // namespace
}  // namespace zef
