#pragma once

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flight/flight_state.h"
#include "support/headless_run.h"
#include "support/trace_ops.h"

namespace zef::testing {

using testing::CallsOf;
using TracedCall = testing::TracedOp;

// The trace so far, read back.
inline std::vector<TracedCall> Trace(const testing::HeadlessRun& run) { return testing::ReadTrace(run.TraceLines()); }

// The crash announces itself with its first ring's tone: 50 Hz for a fifth of a tick.
inline bool CrashRan(const std::vector<TracedCall>& calls) {
  for (const TracedCall& call : calls) {
    if (call.op == "PlayTone" && call.Number(0) == 50 && call.args.at(1) == "0.2") return true;
  }
  return false;
}

// A console already in the 320 x 200 mode, keys from `script`, for calling the flight's procedures.
struct Field {
  explicit Field(const std::string& script = "", Micros maxTime = 600LL * 1'000'000,
                 Micros startTimeOfDay = 12LL * 3600 * 1'000'000)
      : run(script, maxTime, startTimeOfDay) {
    run.Run([](Console& console) { console.SetScreenMode(ScreenMode::Graphics320x200); });
  }
  // Runs `body`; the program's exit status if it ended, -1 if the body returned.
  int Fly(const std::function<void(Console&)>& body) { return run.Run(body); }
  const Screen& screen() const { return run.screen(); }

  testing::HeadlessRun run;
  PilotRecord pilot;
  FlightState flight{pilot.Score, pilot.PilotName};
};

}  // namespace zef::testing
