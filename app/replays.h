#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {

// A recording to play again: its keys, and its end when it states one.
struct Replay {
  Script script;
  std::optional<RunEnd> end;
};

// The recording that `linkOrFile` gives: a replay link (the page's address with its fragment, or the
// fragment alone), or a file that holds a recording or a link.
Result<Replay> ReadReplay(const std::string& linkOrFile);

// Plays --replay's recording: headless with --out, as --script plays a script, else in the window.
// Returns the exit status: 1 when the run ended at another time or with another status than recorded.
int RunReplay(const CommandLine& line);

// Prints the replay link of --share's recording, on the page of --page; returns the exit status.
int PrintReplayLink(const CommandLine& line);

}  // namespace zef
