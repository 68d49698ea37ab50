#pragma once

#include <string>

namespace zef::testing {

// Plays a virtual game controller in this process from the commands written into the named pipe at
// `path`, one a line: `plug`, `press BUTTON`, `release BUTTON`, `axis AXIS VALUE`, `unplug`, with SDL's
// names for the buttons and axes ("a", "start", "dpleft", "lefty"). Runs on a thread of its own until
// the writer closes the pipe; the window must have started SDL's game controllers before `plug`.
void StartPadCommands(const std::string& path);

}  // namespace zef::testing
