#pragma once

#include "app/command_line.h"

namespace zef {

// Plays --replay's recording: headless with --out, as --script plays a script, else in the window.
// Returns the exit status: 1 when the run ended at another time or with another status than recorded.
int RunReplay(const CommandLine& line);

// Prints the replay link of --share's recording, on the page of --page; returns the exit status.
int PrintReplayLink(const CommandLine& line);

}  // namespace zef
