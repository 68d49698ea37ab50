#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "console/flight_log.h"
#include "console/host.h"
#include "console/program_end.h"
#include "console/result.h"
#include "console/text_sink.h"
#include "host/live/exchange.h"
#include "host/live/volume.h"
#include "host/sdl/video_options.h"

namespace zef {

// What a run in a window is asked for.
struct WindowSettings {
  VideoOptions video;
  Micros startTimeOfDay = 0;
  double speed = 1.0;
  std::vector<TextSink*> recordings;  // where the keys are written as a script
  int volume = kDefaultVolume;        // 0 to kMaxVolume
  bool mute = false;
  // A replay: the program's keys come from this host (the headless host on the recording), each at its
  // machine time; the player's keys do not reach the program, and Esc leaves.
  Host* replay = nullptr;
};

// How a run in a window ended: its exit status, and how the program ended when it did before the
// window closed.
struct WindowEnd {
  int status = 1;
  std::optional<ProgramOutcome> outcome;
  FlightLog flight;  // what the game's logbook told of the run
};

// Once the window is open, completes the settings; false ends the run there with status 1.
using WhenOpen = std::function<bool(WindowSettings&)>;

// Plays `program` in a window with sound, in real time, until the window closes: starts SDL, opens the
// window and the sound device, and stops SDL again before it returns. SIGINT and SIGTERM close the
// window. Fails, saying why, when there is no display to open a window on.
Result<WindowEnd> PlayInWindow(WindowSettings settings, const ProgramBody& program, const WhenOpen& ready);

}  // namespace zef
