/*
 * Plays recordings back and prints links to them, both starting from ReadReplay. RunReplay plays
 * headless or in a window, brings either outcome into a RunEnd, and compares it with the recorded
 * end.
 */
#include "app/replays.h"

#include <iostream>

#include "app/run_headless.h"
#include "app/run_window.h"
#include "host/headless/headless_host.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

namespace zef {

int RunReplay(const CommandLine& line) {
  Result<Replay> replay = ReadReplay(*line.replay);
  if (!replay) {
    std::cerr << "zefpilot: " << replay.Error() << "\n";
    return 2;
  }
  RunEnd ended;
  if (line.outDir) {
    ended = PlayHeadless(std::move(replay->script), line);
  } else {
    // Read from the script before the next statement moves it away.
    const ConsoleOptions options = ScriptOptions(replay->script, {line.startTimeOfDay, line.speed, nullptr});
    // The recording's keys as a headless run would take them; the window only paces them.
    HeadlessHost keys(std::move(replay->script), {kForever});
    const WindowEnd window = ReplayInWindow(line, keys, options.startTimeOfDay, options.speed);
    // A player who leaves before the end has nothing to compare.
    if (!window.outcome || window.outcome->quit) return window.status;
    ended = {window.outcome->at, window.outcome->status};
  }
  // Only the script was moved out, so the recorded end is still there. A recording that holds none
  // is not checked, and the run's own status is returned.
  if (replay->end) {
    if (const Result<void> same = CheckEnd(*replay->end, ended); !same) {
      std::cerr << "zefpilot: " << same.Error() << "\n";
      return 1;
    }
  }
  return ended.status;
}

int PrintReplayLink(const CommandLine& line) {
  const Result<Replay> replay = ReadReplay(*line.share);
  if (!replay) {
    std::cerr << "zefpilot: " << replay.Error() << "\n";
    return 2;
  }
  // A recorded end travels in the link, so whoever plays it can check it too.
  const Result<std::string> fragment = MakeReplayLink(replay->script, replay->end);
  if (!fragment) {
    std::cerr << "zefpilot: no replay link of " << *line.share << ": " << fragment.Error() << "\n";
    return 2;
  }
  std::cout << line.page.value_or(DefaultPageAddress()) << *fragment << "\n";
  return 0;
}

}  // namespace zef
