// What the console's drawing costs in real time, beside the floor of writing every byte of the
// screen once. The emulated PC is charged in machine time by the cost table; these numbers say how
// far below that the real work stays.
#include <benchmark/benchmark.h>

#include <cstring>

#include "console/console.h"
#include "console/drawing.h"
#include "host/headless/headless_host.h"
#include "tests/support/canvas.h"

namespace zef {
namespace {

// The floor: one plain pass over the 64000 bytes of the 320 x 200 screen.
void WriteEveryByteOnce(benchmark::State& state) {
  Screen s = testing::BlankScreen(ScreenMode::Graphics320x200);
  std::uint8_t value = 0;
  for (auto _ : state) {
    std::memset(s.pixels.data(), ++value, s.pixels.size());
    benchmark::DoNotOptimize(s.pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(WriteEveryByteOnce);

void FullScreenFloodFill(benchmark::State& state) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  Surface s = testing::SurfaceOf(screen);
  AreaFill fill;
  std::uint8_t paint = 1;
  for (auto _ : state) {
    fill.Fill(s, {160, 100}, paint, 200);
    paint = static_cast<std::uint8_t>(paint % 100 + 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FullScreenFloodFill);

// The wipe after a hit: nine erasing circles and nine fills around the asteroid.
void LaserCleanUp(benchmark::State& state) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  Surface s = testing::SurfaceOf(screen);
  AreaFill fill;
  for (auto _ : state) {
    state.PauseTiming();
    PlotCircle(s, {150, 37}, 12, 213, 14);
    PlotCircle(s, {148, 37}, 4, 213, 38);
    PlotLine(s, {148, 37}, {148, 25}, 2);
    state.ResumeTiming();
    for (int r = 1; r <= 9; ++r) {
      PlotCircle(s, {150, 37}, r, 213, 0);
      fill.Fill(s, {150, 37}, 0, 27);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(LaserCleanUp);

void CircleOfRadius12(benchmark::State& state) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  Surface s = testing::SurfaceOf(screen);
  std::uint8_t colour = 0;
  for (auto _ : state) {
    PlotCircle(s, {160, 100}, 12, 213, colour ^= 14);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CircleOfRadius12);

// A whole console call: the status line's length of text through PrintLine, trace off.
void PrintLineOf40Characters(benchmark::State& state) {
  HeadlessHost host(Script{}, HeadlessOptions{kForever});
  Console console(host, ConsoleOptions{});
  console.SetScreenMode(ScreenMode::Graphics320x200);
  const std::string text(40, 'Z');
  for (auto _ : state) {
    console.LocateCursor(1, 1);
    console.PrintText(text);
  }
}
BENCHMARK(PrintLineOf40Characters);

}  // namespace
}  // namespace zef
