#pragma once

#include "app/command_line.h"
#include "host/sdl/program_thread.h"

namespace zef {

// Plays `program` in a window with sound, in real time; returns the exit status.
int RunWindow(const CommandLine& line, const ProgramBody& program);

}  // namespace zef
