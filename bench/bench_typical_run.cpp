// How fast the headless host runs a whole typical game: machine seconds simulated per wall second,
// without files and with every file of --out (the trace, the last screen and the audio).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/run_headless.h"
#include "console/console.h"
#include "console/program_end.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"

namespace zef {
namespace {

// The menu, the title, the sign-in, a shot and a long stretch of flying until the asteroid strikes,
// the crash, the message and the credits.
constexpr char kTypicalRun[] =
    "idle\ntext 1\nkey Enter\n"
    "idle\ntext Maverick\nkey Enter\n"
    "idle\ntext Red Five\nkey Enter\n"
    "key Space\nwait 1\nkey Left\nwait 600\nkey Space\nidle\nkey Enter\n";

void TypicalRunHeadless(benchmark::State& state) {
  const Script script = *ParseScript(kTypicalRun, "typical run");
  double machineSeconds = 0;
  for (auto _ : state) {
    HeadlessHost host(script, HeadlessOptions{1200LL * 1'000'000});
    Console console(host, ConsoleOptions{});
    RunToEnd(console, RunProgram);
    machineSeconds += static_cast<double>(console.Now()) / 1e6;
  }
  state.counters["machine_seconds_per_second"] = benchmark::Counter(machineSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(TypicalRunHeadless)->Unit(benchmark::kMillisecond);

// The same game as `zefpilot --script FILE --out DIR` plays it, each time into a new folder as a test
// or a bug report does. (Writing over the files of an earlier run costs the file system more: ext4
// writes a file that was cut to nothing and filled again out to the disk when it is closed.)
void TypicalRunHeadlessWithOut(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zef_bench_typical_run";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "typical.zs", std::ios::binary) << kTypicalRun;
  CommandLine line;
  line.script = (dir / "typical.zs").string();
  line.outDir = (dir / "out").string();
  line.maxTime = 1200LL * 1'000'000;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(*line.outDir);
    state.ResumeTiming();
    if (RunHeadless(line) != 0) state.SkipWithError("the typical run did not end with status 0");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(TypicalRunHeadlessWithOut)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zef
