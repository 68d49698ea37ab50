// How fast the headless host runs a whole typical game: machine seconds simulated per wall second.
#include <benchmark/benchmark.h>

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
    HeadlessHost host(script, HeadlessOptions{1200LL * 1'000'000, std::nullopt});
    Console console(host, ConsoleOptions{});
    try {
      RunProgram(console);
    } catch (const ProgramEnd&) {
    }
    machineSeconds += static_cast<double>(console.Now()) / 1e6;
  }
  state.counters["machine_seconds_per_second"] = benchmark::Counter(machineSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(TypicalRunHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zef
