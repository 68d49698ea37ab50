#pragma once

#include <string>

#include "app/command_line.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {

// Plays the program with keys from `script`, in virtual time, and writes --out's files: how it ended,
// its exit status among them.
RunEnd PlayHeadless(Script script, const CommandLine& line);

// Plays the program with keys from the script of --script; returns the exit status.
int RunHeadless(const CommandLine& line);

}  // namespace zef
