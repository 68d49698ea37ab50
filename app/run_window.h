#pragma once

#include "app/command_line.h"
#include "console/host.h"
#include "console/program_end.h"
#include "host/sdl/play_in_window.h"

namespace zef {

// Plays `program` in a window with sound, in real time, written to --record's file and to the player's
// recent runs; returns the exit status.
int RunWindow(const CommandLine& line, const ProgramBody& program);

// Plays the game in a window with the keys of `replay` (a host in virtual time on a recording), each at
// its machine time, from the recording's start time of day and speed.
WindowEnd ReplayInWindow(const CommandLine& line, Host& replay, Micros startTimeOfDay, double speed);

}  // namespace zef
